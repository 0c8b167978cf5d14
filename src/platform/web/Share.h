#pragma once
// Sharing a short text in the browser: the system's share sheet where the browser has one,
// else the clipboard. Called while a tap is being handled: both need the page to have been
// touched a moment ago (the browser's transient activation, which outlasts the frame that
// handles the tap).
#include <string>

namespace pawpath::web {

enum class ShareWay { Nothing, Sheet, Clipboard };

// Hands `text` to the share sheet, or puts it on the clipboard when there is no sheet (or the
// sheet refuses it for any reason but the player closing it). Says which it started; both
// finish in the browser's own time.
ShareWay ShareOrCopy(const std::string& text);

}  // namespace pawpath::web

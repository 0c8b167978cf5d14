#pragma once
// The system clipboard, and sharing through it (or the browser's share sheet). Without a window (headless, tests) the text is only kept here, so a
// caller can tell the player what happened and a test can read it.
#include <string>

namespace pawpath::sdl {

// Puts `text` on the clipboard; true when the system took it.
bool SetClipboardText(const std::string& text);
// Where ShareText put a text.
enum class Shared { Nothing, Sheet, Clipboard };
// Shares `text`: in the browser through its share sheet where it has one, else (and on the
// desktop) on the clipboard.
Shared ShareText(const std::string& text);
// The last text given to SetClipboardText, whether or not the system took it.
const std::string& LastClipboardText();

}  // namespace pawpath::sdl

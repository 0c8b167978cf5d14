#pragma once
// The system clipboard. Without a window (headless, tests) the text is only kept here, so a
// caller can tell the player what happened and a test can read it.
#include <string>

namespace pawpath::sdl {

// Puts `text` on the clipboard; true when the system took it.
bool SetClipboardText(const std::string& text);
// The last text given to SetClipboardText, whether or not the system took it.
const std::string& LastClipboardText();

}  // namespace pawpath::sdl

#pragma once
// Text from outside the game (a file's fields, a server's answer, a friend's name) as it may be
// shown on a terminal or written to the log: every control character, C1 control and byte that
// is not UTF-8 is written as \xNN (C1 controls as \u00NN), so no escape sequence, carriage
// return or forged line reaches the screen. Printable text, UTF-8 included, is left as it is.
#include <string>
#include <string_view>

namespace pawpath {

// Line breaks are escaped too: outside text never starts a line of its own.
std::string ShownText(std::string_view outside);
// The same, but '\n' is kept: for whole lines the game built itself (the log's own sink).
std::string ShownLines(std::string_view text);
// True when ShownLines would give the text back unchanged (no copy needed).
bool ShownAsLines(std::string_view text);

}  // namespace pawpath

#pragma once
// The UI toolkit's symbol codes and character counts of UTF-8 text: pure functions, shared by the
// input field and by everything that must judge a typed name the way the input field does.
#include <cstddef>
#include <string>
#include <string_view>

namespace pawpath {

// The toolkit's symbol codes removed: colour codes ("[ff0000]", "[ff000080]", "[-]") and style
// tags ("[b]", "[/b]", "[i]", "[/i]", "[u]", "[/u]", "[s]", "[/s]", "[sub]", "[/sub]", "[sup]",
// "[/sup]", "[url=...]", "[/url]", "[c]", "[/c]"), case-insensitively. Removal repeats until
// none is left, so a code cannot be assembled from the pieces around another. Other bracketed
// text stays.
std::string StripSymbols(std::string_view text);

// Characters (code points) in UTF-8 text.
std::size_t CountCharacters(std::string_view text);

// The characters of well-formed UTF-8 text for which `keep` answers true, in order; a malformed
// byte is dropped.
std::string KeepCharacters(std::string_view text, bool (*keep)(char32_t character, const void* context),
                           const void* context);

// True when `text` is well-formed UTF-8 (no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Bytes of the well-formed UTF-8 sequence at text[at] (1 for ASCII, up to 4), or 0 when the
// bytes there are no such sequence. `at` must lie inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace pawpath

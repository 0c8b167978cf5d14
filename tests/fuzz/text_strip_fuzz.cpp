// Symbol stripping and the text field's edits on any text. Stripping must agree with the plain
// definition (remove any code, again and again, until none is left), leave nothing to strip, and
// never grow the text; typing must keep the character limit and a caret between whole characters.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/TextEdit.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The definition, slowly: find any "[...]" without brackets inside that strips to nothing on its
// own, remove it, start again.
std::string PlainStrip(std::string text) {
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
            const std::size_t close = text.find_first_of("[]", open + 1);
            if (close == std::string::npos || text[close] != ']') continue;
            const std::string code = text.substr(open, close - open + 1);
            if (pawpath::StripSymbols(code).empty()) {
                text.erase(open, close - open + 1);
                removed = true;
                break;
            }
        }
    }
    return text;
}

// Whole UTF-8 sequences only (by their shape: a lead byte and as many continuation bytes as it
// announces). The caret's promise to sit between whole characters is about such text.
bool IsWholeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if (!IsContinuation(text[i + k])) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string stripped = pawpath::StripSymbols(text);
    if (stripped.size() > text.size() || pawpath::StripSymbols(stripped) != stripped) std::abort();
    if (size <= 512 && PlainStrip(text) != stripped) std::abort();

    // The first three bytes pick a limit, a caret and how much of the rest is there before the
    // rest is typed at the caret.
    if (size < 3) return 0;
    pawpath::TextEdit edit;
    edit.characterLimit = data[0] % 24;
    const std::string_view rest = std::string_view(text).substr(3);
    const std::size_t there = std::min<std::size_t>(data[2], rest.size());
    pawpath::SetEditText(edit, rest.substr(0, there));
    edit.caret = data[1] % (edit.text.size() + 1);
    while (edit.caret > 0 && edit.caret < edit.text.size() && IsContinuation(edit.text[edit.caret])) --edit.caret;
    pawpath::TypeText(edit, rest.substr(there));
    const auto limit = static_cast<std::size_t>(edit.characterLimit);
    if (limit > 0 && pawpath::CountCharacters(edit.text) > limit) std::abort();
    if (edit.caret > edit.text.size()) std::abort();
    if (IsWholeUtf8(rest) && edit.caret < edit.text.size() && IsContinuation(edit.text[edit.caret]))
        std::abort();
    return 0;
}

#include "platform/text/SymbolCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace pawpath {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Whether "[" + inside + "]" is a symbol code. Codes never hold a bracket, so two codes never
// overlap and removing them in any order leaves the same text.
bool IsSymbolCode(std::string_view inside) {
    if (inside.find_first_of("[]") != std::string_view::npos) return false;
    static constexpr std::array<std::string_view, 16> kTags = {
        "-", "b", "/b", "i", "/i", "u", "/u", "s", "/s", "sub", "/sub", "sup", "/sup", "/url", "c", "/c"};
    for (std::string_view tag : kTags)
        if (EqualsIgnoreCase(inside, tag)) return true;
    if ((inside.size() == 6 || inside.size() == 8) && IsHex(inside)) return true;
    return inside.size() >= 4 && EqualsIgnoreCase(inside.substr(0, 4), "url=");
}

}  // namespace

std::string StripSymbols(std::string_view text) {
    // One pass, in time linear in the text: the output is a stack, and each "]" pushed closes a
    // code only with the last bracket before it. A code removed there may let the text before it
    // and the text still to come form another one; that one ends at a later "]" and is found
    // when that "]" comes, so a code cannot be assembled from the pieces around another.
    std::string out;
    out.reserve(text.size());
    std::vector<std::size_t> brackets;  // offsets in `out` of every bracket it holds
    for (char c : text) {
        if (c == ']' && !brackets.empty() && out[brackets.back()] == '[') {
            const std::size_t open = brackets.back();
            if (IsSymbolCode(std::string_view(out).substr(open + 1))) {
                out.resize(open);
                brackets.pop_back();
                continue;
            }
        }
        if (c == '[' || c == ']') brackets.push_back(out.size());
        out.push_back(c);
    }
    return out;
}

std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(next)) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string KeepCharacters(std::string_view text, bool (*keep)(char32_t character, const void* context),
                           const void* context) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            ++i;  // a malformed byte goes
            continue;
        }
        // Well formed: the lead byte's bits, then six from each continuation byte.
        static constexpr unsigned char kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t code = static_cast<unsigned char>(text[i]) & kLeadBits[length];
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (keep(code, context)) kept.append(text.substr(i, length));
        i += length;
    }
    return kept;
}

}  // namespace pawpath

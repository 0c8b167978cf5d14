/*
 * Replaces control characters and malformed UTF-8 bytes with visible hex escapes. Escaped returns
 * printable ASCII as a plain copy after a quick scan by Plain, and walks other text one sequence
 * at a time. ShownText and ShownLines differ only in whether a line break is kept.
 */
#include "platform/services/ShownText.h"

#include "platform/text/SymbolCodes.h"

namespace pawpath {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AddByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
}

// False for any byte from 0x7f up, so well-formed non-ASCII text takes the slower walk and may
// come out unchanged.
bool Plain(std::string_view text, bool keepLineBreaks) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 ? !(keepLineBreaks && c == '\n') : u >= 0x7f) return false;
    }
    return true;
}

std::string Escaped(std::string_view text, bool keepLineBreaks) {
    if (Plain(text, keepLineBreaks)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x80) {
            if ((u < 0x20 && !(keepLineBreaks && u == '\n')) || u == 0x7f) {
                AddByte(out, u);
            } else {
                out += static_cast<char>(u);
            }
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            // Only this byte is escaped and the walk resumes at the next, so 0xe2 followed by 'A'
            // gives \xe2A.
            AddByte(out, u);
            ++i;
        } else if (n == 2 && u == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            out += "\\u00";  // a C1 control: U+0080 to U+009F
            const auto low = static_cast<unsigned char>(text[i + 1]);
            out += kHex[low >> 4];
            out += kHex[low & 0xf];
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace

std::string ShownText(std::string_view outside) { return Escaped(outside, false); }

std::string ShownLines(std::string_view text) { return Escaped(text, true); }

bool ShownAsLines(std::string_view text) { return Plain(text, true); }

}  // namespace pawpath

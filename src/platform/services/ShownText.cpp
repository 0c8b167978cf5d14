#include "platform/services/ShownText.h"

#include <cstdint>

namespace pawpath {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AddByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
}

// Length of the well-formed UTF-8 sequence at text[at] (2 to 4), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t n = 0;
    std::uint32_t point = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
        point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        point = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3f);
    }
    const bool overlong = (n == 3 && point < 0x800) || (n == 4 && point < 0x10000);
    if (overlong || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    return n;
}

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
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) {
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

}  // namespace pawpath

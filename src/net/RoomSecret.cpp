/*
 * Adds a numeric suffix to a room name, finds it again and masks it. SplitRoomSecret alone decides
 * whether a name carries a secret, and the other two functions build on its answer. The parts it
 * returns are views into the caller's text, which must outlive them.
 */
#include "net/RoomSecret.h"

#include <algorithm>

#include "net/RoomName.h"
#include "platform/text/SymbolCodes.h"

namespace pawpath::net {
namespace {

constexpr std::size_t kSuffix = 1 + kRoomSecretDigits;  // "-" and the digits

constexpr std::uint32_t SecretRange() {
    std::uint32_t range = 1;
    for (int i = 0; i < kRoomSecretDigits; ++i) range *= 10;
    return range;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest start of `text` of at most `characters` UTF-8 characters.
std::string_view CutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the top bits 10; any other byte starts a character, so a
        // cut never splits one.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && seen++ == characters) return text.substr(0, i);
    }
    return text;
}

}  // namespace

RoomNameParts SplitRoomSecret(std::string_view name) {
    // With a five-byte suffix, "-4821" alone has no word before it and counts as a plain name.
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '-') return {name, {}};
    const std::string_view digits = name.substr(name.size() - kRoomSecretDigits);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return {name, {}};
    return {name.substr(0, name.size() - kSuffix), digits};
}

std::string WithRoomSecret(std::string_view name, std::uint32_t random) {
    if (!SplitRoomSecret(name).secret.empty()) return std::string(name);
    // Leaves 20 - 5 = 15 characters for the word.
    std::string out(CutToCharacters(name, kRoomNameMaxCharacters - kSuffix));
    std::string digits = std::to_string(random % SecretRange());
    out += '-';
    // Zeros keep the width SplitRoomSecret looks for: 70042 gives 42, written "0042".
    out.append(kRoomSecretDigits - digits.size(), '0');
    out += digits;
    return out;
}

std::string RoomNameForLog(std::string_view name) {
    const RoomNameParts parts = SplitRoomSecret(name);
    if (parts.secret.empty()) return std::string(name);
    return std::string(parts.word) + '-' + std::string(kRoomSecretDigits, '*');
}

}  // namespace pawpath::net

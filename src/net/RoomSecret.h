#pragma once
// A friend room's secret: four digits the game adds to the name the player chose ("cats" becomes
// "cats-4821"), so the name the two friends share is one a stranger cannot guess from the word
// alone. The relay keeps rooms by the whole name, so whoever joins must present the secret too;
// it writes the name to its log with the digits hidden.
#include <cstdint>
#include <string>
#include <string_view>

namespace pawpath::net {

inline constexpr int kRoomSecretDigits = 4;

struct RoomNameParts {
    std::string_view word;    // what the player chose
    std::string_view secret;  // the digits, empty when the name carries none
};

// A name ending in '-' and exactly kRoomSecretDigits ASCII digits, after at least one character,
// carries a secret.
RoomNameParts SplitRoomSecret(std::string_view name);
// `name` with a secret made from `random`: unchanged when it carries one already; otherwise the
// word, cut so that the whole still fits the room name rule, then "-" and the digits.
std::string WithRoomSecret(std::string_view name, std::uint32_t random);
// The name as logs show it: the secret's digits become '*'.
std::string RoomNameForLog(std::string_view name);

}  // namespace pawpath::net

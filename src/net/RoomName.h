#pragma once
// A friend room's name as the relay accepts it: what the title's room field can produce. One to
// twenty characters of well-formed UTF-8, no control characters and no UI symbol codes (the
// title strips them, so a name carrying one did not come from the title).
#include <string>
#include <string_view>

namespace pawpath::net {

inline constexpr int kRoomNameMaxCharacters = 20;
// Twenty characters of at most four bytes each.
inline constexpr int kRoomNameMaxBytes = 4 * kRoomNameMaxCharacters;

// Empty when `name` is a valid room name, else what is wrong with it, e.g. "room name is empty".
std::string CheckRoomName(std::string_view name);

}  // namespace pawpath::net

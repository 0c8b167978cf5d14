#pragma once
// The rules for names the player types on the title: the player's name and a friend room's name.
// Kept as text exactly as typed once the UI toolkit's symbol codes are stripped; the store binds
// it as a value, so no name can change what a query or a path does.
#include <string>
#include <string_view>

namespace pawpath {

struct TypedName {
    TypedName() = delete;

    static constexpr int kPlayerNameMaxLength = 16;  // characters
    static constexpr int kRoomNameMaxLength = 20;

    // `typed` with symbol codes stripped and cut to `maxCharacters` characters (whole UTF-8
    // characters); empty when nothing is left.
    static std::string Clean(std::string_view typed, int maxCharacters);
};

}  // namespace pawpath

#pragma once
// The names of the game's three scenes.
#include <string_view>

namespace pawpath {

struct SceneName {
    SceneName() = delete;

    static constexpr std::string_view GAMESCENE = "GameScene";            // the friend battle
    static constexpr std::string_view GAMESCENE_OFFLINE = "GameOffline";  // the single-player board
    static constexpr std::string_view TITLE = "Title";
};

}  // namespace pawpath

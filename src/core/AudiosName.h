#pragma once
// The clip names callers pass to the sound manager; each is a file under "Audios/".
#include <string_view>

namespace pawpath {

struct AudiosName {
    AudiosName() = delete;

    static constexpr std::string_view BGM_01 = "BGM_01";
    static constexpr std::string_view SE_BUTTON = "SE_Button";
    static constexpr std::string_view SE_CLEAR = "SE_Clear";
    static constexpr std::string_view SE_CONNECT = "SE_Connect";
    static constexpr std::string_view SE_DESELECT = "SE_Deselect";
    static constexpr std::string_view SE_LOSE = "SE_Lose";
    static constexpr std::string_view SE_OO = "SE_OO";
    static constexpr std::string_view SE_SCOREINCREASE = "SE_ScoreIncrease";
    static constexpr std::string_view SE_SELECT = "SE_Select";
    static constexpr std::string_view SE_SHUFFLE = "SE_Shuffle";
    static constexpr std::string_view SE_YOURTURN = "SE_YourTurn";
};

}  // namespace pawpath

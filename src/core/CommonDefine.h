#pragma once
// Every key the game saves, with its type and its default, and the typed reads and writes of each.
// No other code spells a key. Nothing is cached: each read asks the shared store and each write
// goes straight to it, so two screens always agree.
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace pawpath {

class CommonDefine {
public:
    CommonDefine() = delete;

    static constexpr std::string_view Key_Level = "Current_Level";
    static constexpr std::string_view Key_Score = "Current_Score";
    static constexpr std::string_view Key_hint = "Key_total_hints";
    static constexpr std::string_view Key_Sound = "IsMute";  // 1 = sound on; the sound manager owns it
    static constexpr std::string_view Key_Vibrate = "IsVibrate";
    static constexpr std::string_view Key_Rate_Us = "Should_Rate_Us";
    static constexpr std::string_view Key_GameEndTime = "Game_end_times";
    static constexpr std::string_view Key_Win_Time = "Key_win_times";
    static constexpr std::string_view Key_Lose_Time = "Key_lose_times";
    static constexpr std::string_view Key_Win_Today_Time = "Key_win_today_times";
    static constexpr std::string_view Key_Lose_Today_Time = "Key_lose_today_times";
    static constexpr std::string_view Key_LatestPlay_Date = "Key_latest_play_date";
    static constexpr std::string_view Key_Player_Name = "Key_player_name";
    static constexpr std::string_view Key_Friend_Room_Name = "Friend_Room_Name";
    static constexpr std::string_view Key_Best_Score = "BestScore";
    static constexpr std::string_view Key_Show_Help = "showHelp";
    static constexpr std::string_view Key_Battle_Rules_Seen = "Battle_rules_seen";  // 1 once dismissed
    static constexpr std::string_view Key_Bot_Strength = "Battle_bot_strength";     // 0 easy, 1 middle, 2 hard

    // Raised with the new count on every SetTotalHints. Starts with one listener that does
    // nothing; the hint buttons add themselves while shown.
    static Event<int> UpdateHint;

    static int CurrentLevel();
    static void CurrentLevel(int value);
    static int CurrentScore();
    static void CurrentScore(int value);
    // The level and the score of a clear, in one write: a kill never leaves one without the other.
    static void SetLevelAndScore(int level, int score);

    static int GetTotalHints();
    static void SetTotalHints(int value);

    static bool IsVibrate();
    static void setVibrate(bool value);
    static bool ShouldRecommendRate();
    static void SetShouldRecommendRate(bool value);
    static bool ShouldShowHelp();
    static void SetShowHelp(bool value);

    // A finished battle, in one write: a win or a loss added to the all-time and today's counts
    // and to the battles finished, so a kill never leaves one without the others. Returns the
    // new count of battles finished.
    static int AddBattleResult(bool isWin);
    static int GetGameEndTimes();
    static void SetGameEndTimes(int value);
    static int GetWinTimes();
    static void SetWinTimes(int value);
    static int GetLoseTimes();
    static void SetLoseTimes(int value);
    static int GetWinTodayTimes();
    static void SetWinTodayTimes(int value);
    static int GetLoseTodayTimes();
    static void SetLoseTodayTimes(int value);
    static int LatestPlayDate();
    static void SetLatestPlayDate(int value);
    static int GetBestScore();
    static void setBestScore(int value);

    static bool GetBattleRulesSeen();
    static void SetBattleRulesSeen(bool value);
    static int GetBotStrength();  // 0..2, default 1
    static void SetBotStrength(int value);

    static std::string GetPlayerName();
    static bool HasPlayerName();  // whether one was ever saved (else the name reads the default)
    static void SetPlayerName(const std::string& value);
    static std::string GetFriendRoomName();
    static void SetFriendRoomName(const std::string& value);

    // Today's day of the year in local time, 1..366.
    static int GetCurrentDate();
    // Screen height / (screen width x 1.7786666) in single precision: 1 on a 750 x 1334 screen.
    static float GetDeviceScale();
    // A tall screen: device scale above 1.1.
    static bool IsIPhoneX();

    // Run by the title screen when it opens: on a new day of the year, stores the day and sets
    // both today counters to 0. The same day number, even a year later, changes nothing.
    static void ResetDailyCountersIfNewDay();
};

}  // namespace pawpath

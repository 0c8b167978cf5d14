/*
 * Keeps progress, counters and settings as single values in the shared key-value store. Nothing is
 * cached here: getters read the store, each with its own fallback for a key not yet stored, and
 * setters write straight to it. Some values that belong together go through one WriteInts call,
 * and setting the hint count also raises an event. The screen's proportions are worked out here
 * too.
 */
#include "core/CommonDefine.h"

#include "platform/services/Clock.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath {
namespace {

KeyValueStore& Store() { return KeyValueStore::Shared(); }

int ReadInt(std::string_view key, int defaultValue) { return Store().ReadInt(key, defaultValue); }
void WriteInt(std::string_view key, int value) { Store().WriteInt(key, value); }

// Flags are the integers 0 and 1; anything non-zero reads as true.
bool ReadFlag(std::string_view key) { return ReadInt(key, 1) != 0; }
void WriteFlag(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

void IgnoreHintCount(int) {}

// The event starts with a listener that does nothing, so Raise has one to call before any other is
// added.
Event<int> WithDoNothingListener() {
    Event<int> event;
    event.Add(&IgnoreHintCount);
    return event;
}

}  // namespace

Event<int> CommonDefine::UpdateHint = WithDoNothingListener();

int CommonDefine::CurrentLevel() { return ReadInt(Key_Level, 1); }
void CommonDefine::CurrentLevel(int value) { WriteInt(Key_Level, value); }
int CommonDefine::CurrentScore() { return ReadInt(Key_Score, 0); }
void CommonDefine::CurrentScore(int value) { WriteInt(Key_Score, value); }
void CommonDefine::SetLevelAndScore(int level, int score) { Store().WriteInts({{Key_Level, level}, {Key_Score, score}}); }

// Adds one to the total, today's and ended counts in one write, and returns the new ended count.
// With 4 ended and 2 won, a win stores 5 and 3 and returns 5. The date is not checked, so
// ResetDailyCountersIfNewDay has to run first on a new day.
int CommonDefine::AddBattleResult(bool isWin) {
    const int ended = GetGameEndTimes() + 1;
    if (isWin) {
        Store().WriteInts(
            {{Key_Win_Time, GetWinTimes() + 1}, {Key_Win_Today_Time, GetWinTodayTimes() + 1}, {Key_GameEndTime, ended}});
    } else {
        Store().WriteInts({{Key_Lose_Time, GetLoseTimes() + 1},
                           {Key_Lose_Today_Time, GetLoseTodayTimes() + 1},
                           {Key_GameEndTime, ended}});
    }
    return ended;
}

int CommonDefine::GetTotalHints() { return ReadInt(Key_hint, 0); }
void CommonDefine::SetTotalHints(int value) {
    // Stored before the event is raised, so a listener that calls GetTotalHints sees the new
    // value.
    WriteInt(Key_hint, value);
    UpdateHint.Raise(value);  // skipped by the event itself once every listener is gone
}

// ReadFlag falls back to 1, so vibration, the rate prompt and the help flag are on until 0 is
// stored.
bool CommonDefine::IsVibrate() { return ReadFlag(Key_Vibrate); }
void CommonDefine::setVibrate(bool value) { WriteFlag(Key_Vibrate, value); }
bool CommonDefine::ShouldRecommendRate() { return ReadFlag(Key_Rate_Us); }
void CommonDefine::SetShouldRecommendRate(bool value) { WriteFlag(Key_Rate_Us, value); }
bool CommonDefine::ShouldShowHelp() { return ReadFlag(Key_Show_Help); }
// Nothing calls it yet; it stores the flag so that a help screen added later has a working switch.
void CommonDefine::SetShowHelp(bool value) { WriteFlag(Key_Show_Help, value); }

int CommonDefine::GetGameEndTimes() { return ReadInt(Key_GameEndTime, 0); }
void CommonDefine::SetGameEndTimes(int value) { WriteInt(Key_GameEndTime, value); }
int CommonDefine::GetWinTimes() { return ReadInt(Key_Win_Time, 0); }
void CommonDefine::SetWinTimes(int value) { WriteInt(Key_Win_Time, value); }
int CommonDefine::GetLoseTimes() { return ReadInt(Key_Lose_Time, 0); }
void CommonDefine::SetLoseTimes(int value) { WriteInt(Key_Lose_Time, value); }
int CommonDefine::GetWinTodayTimes() { return ReadInt(Key_Win_Today_Time, 0); }
void CommonDefine::SetWinTodayTimes(int value) { WriteInt(Key_Win_Today_Time, value); }
int CommonDefine::GetLoseTodayTimes() { return ReadInt(Key_Lose_Today_Time, 0); }
void CommonDefine::SetLoseTodayTimes(int value) { WriteInt(Key_Lose_Today_Time, value); }
// The fallback of -1 matches no day of the year, so the first run always takes the reset path.
int CommonDefine::LatestPlayDate() { return ReadInt(Key_LatestPlay_Date, -1); }
void CommonDefine::SetLatestPlayDate(int value) { WriteInt(Key_LatestPlay_Date, value); }
int CommonDefine::GetBestScore() { return ReadInt(Key_Best_Score, 0); }
void CommonDefine::setBestScore(int value) { WriteInt(Key_Best_Score, value); }

// Unlike the flags above, this one is off until stored, and only exactly 1 counts as true.
bool CommonDefine::GetBattleRulesSeen() { return ReadInt(Key_Battle_Rules_Seen, 0) == 1; }
void CommonDefine::SetBattleRulesSeen(bool value) { WriteInt(Key_Battle_Rules_Seen, value ? 1 : 0); }
int CommonDefine::GetBotStrength() {
    const int strength = ReadInt(Key_Bot_Strength, 1);
    // A value out of range becomes 1, not the nearest bound: a stored 7 reads as 1, not 2. The
    // setter stores what it is given, so this check is what keeps the range.
    return strength >= 0 && strength <= 2 ? strength : 1;
}
void CommonDefine::SetBotStrength(int value) { WriteInt(Key_Bot_Strength, value); }
std::string CommonDefine::GetPlayerName() { return Store().ReadString(Key_Player_Name, "Unknown"); }
bool CommonDefine::HasPlayerName() { return Store().Has(Key_Player_Name); }
void CommonDefine::SetPlayerName(const std::string& value) { Store().WriteString(Key_Player_Name, value); }
std::string CommonDefine::GetFriendRoomName() { return Store().ReadString(Key_Friend_Room_Name, ""); }
void CommonDefine::SetFriendRoomName(const std::string& value) { Store().WriteString(Key_Friend_Room_Name, value); }

int CommonDefine::GetCurrentDate() { return Clock::DayOfYear(); }

// The screen's height relative to one about 1.78 times as tall as wide. 1080 by 1920 gives about
// 1.0, and 1080 by 2400 about 1.25.
float CommonDefine::GetDeviceScale() {
    const float width = static_cast<float>(Device::ScreenWidth());
    const float height = static_cast<float>(Device::ScreenHeight());
    return height / (width * 1.7786666f);
}

// True for any screen taller than about 1.96 times its width, whatever the device.
bool CommonDefine::IsIPhoneX() { return GetDeviceScale() > 1.1f; }

void CommonDefine::ResetDailyCountersIfNewDay() {
    const int today = GetCurrentDate();
    // Any difference counts as a new day, including a clock set back. Further calls on the same
    // day stop here and leave the counters alone.
    if (LatestPlayDate() == today) return;
    SetLatestPlayDate(today);
    SetWinTodayTimes(0);
    SetLoseTodayTimes(0);
}

}  // namespace pawpath

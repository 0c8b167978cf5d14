/*
 * Checks the static settings accessors of CommonDefine against the key-value store beneath them.
 * IntSettings lists the integer and flag settings as rows of key, default, getter and setter, and
 * the first three tests walk that table, so a new row is covered by them at once. Each test starts
 * on the fixture's own empty store, reached both through the accessors and directly by key. The
 * remaining tests cover the hint event, the joint save of level and score, the daily reset and the
 * screen scale.
 */
#include "core/CommonDefine.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath {
namespace {

class CommonDefineTest : public ::testing::Test {
protected:
    // The screen size is global state that the last test changes, so it is put back after each
    // test.
    void TearDown() override { Device::Reset(); }

    KeyValueStore& Store() { return store_.Store(); }

    ScopedSharedStore store_;  // a fresh, empty store: a first run
};

// One saved integer or flag: its key as written in the save file, its default, and its accessors.
struct IntSetting {
    const char* key;
    int defaultValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

std::vector<IntSetting> IntSettings() {
    using C = CommonDefine;
    // These two adapters let bool accessors fit the int table: true reads as 1, and any value but
    // 0 is passed on as true.
    auto flag = [](bool (*get)()) { return [get] { return get() ? 1 : 0; }; };
    auto setFlag = [](void (*set)(bool)) { return [set](int v) { set(v != 0); }; };
    // CurrentLevel and CurrentScore are each both getter and setter by overload, so their rows
    // need lambdas to pick one; the other names convert directly.
    return {
        {"Current_Level", 1, [] { return C::CurrentLevel(); }, [](int v) { C::CurrentLevel(v); }},
        {"Current_Score", 0, [] { return C::CurrentScore(); }, [](int v) { C::CurrentScore(v); }},
        {"Key_total_hints", 0, C::GetTotalHints, C::SetTotalHints},
        {"IsVibrate", 1, flag(C::IsVibrate), setFlag(C::setVibrate)},
        {"Should_Rate_Us", 1, flag(C::ShouldRecommendRate), setFlag(C::SetShouldRecommendRate)},
        {"showHelp", 1, flag(C::ShouldShowHelp), setFlag(C::SetShowHelp)},
        {"Game_end_times", 0, C::GetGameEndTimes, C::SetGameEndTimes},
        {"Key_win_times", 0, C::GetWinTimes, C::SetWinTimes},
        {"Key_lose_times", 0, C::GetLoseTimes, C::SetLoseTimes},
        {"Key_win_today_times", 0, C::GetWinTodayTimes, C::SetWinTodayTimes},
        {"Key_lose_today_times", 0, C::GetLoseTodayTimes, C::SetLoseTodayTimes},
        {"Key_latest_play_date", -1, C::LatestPlayDate, C::SetLatestPlayDate},
        {"BestScore", 0, C::GetBestScore, C::setBestScore},
    };
}

// Must be kept in step with the flag rows above. A flag left out here would be given -77, which
// its setter adapter turns into true, and the comparison with -77 would fail. The key is copied
// into a string so that == compares text and not pointers.
bool IsFlag(const IntSetting& s) {
    const std::string key = s.key;
    return key == "IsVibrate" || key == "Should_Rate_Us" || key == "showHelp";
}

TEST_F(CommonDefineTest, FirstRunReadsEveryDefaultAndWritesNothing) {
    for (const IntSetting& s : IntSettings()) EXPECT_EQ(s.get(), s.defaultValue) << s.key;
    EXPECT_EQ(CommonDefine::GetPlayerName(), "Unknown");
    EXPECT_EQ(CommonDefine::GetFriendRoomName(), "");

    // Checked after the reads above, so a getter that saved its default on first use would be
    // caught here.
    for (const IntSetting& s : IntSettings()) EXPECT_FALSE(Store().Has(s.key)) << s.key;
    EXPECT_FALSE(Store().Has("Key_player_name"));
    EXPECT_FALSE(Store().Has("Friend_Room_Name"));
}

TEST_F(CommonDefineTest, EachAccessorUsesItsOwnKeyWithNoCache) {
    for (const IntSetting& s : IntSettings()) {
        const int sample = IsFlag(s) ? 0 : -77;  // a flag stores only 0 or 1; 0 is never a flag's default
        s.set(sample);
        // The fallback 12345 is neither sample, so a setter that wrote to another key shows up as
        // 12345. The sample -77 also differs from every default in the table.
        EXPECT_EQ(Store().ReadInt(s.key, 12345), sample) << s.key;
        // A value written behind the accessor's back is what the next read sees.
        Store().WriteInt(s.key, IsFlag(s) ? 1 : 31);
        EXPECT_EQ(s.get(), IsFlag(s) ? 1 : 31) << s.key;
    }
    CommonDefine::SetPlayerName("Kit");
    EXPECT_EQ(Store().ReadString("Key_player_name", ""), "Kit");
    CommonDefine::SetFriendRoomName("room 7");
    EXPECT_EQ(Store().ReadString("Friend_Room_Name", ""), "room 7");
    Store().WriteString("Key_player_name", "");
    EXPECT_EQ(CommonDefine::GetPlayerName(), "");

    // With the keys gone the getters must fall back again; a number remembered from the loop above
    // would still read 31.
    for (const IntSetting& s : IntSettings()) Store().Delete(s.key);
    for (const IntSetting& s : IntSettings()) EXPECT_EQ(s.get(), s.defaultValue) << s.key;
}

TEST_F(CommonDefineTest, FlagsReadAnyNonZeroAsTrue) {
    for (const IntSetting& s : IntSettings()) {
        if (!IsFlag(s)) continue;
        // The negative values and 2 rule out a getter that tests for "greater than 0" or "equal to
        // 1".
        for (int stored : {0, 1, 2, -1, INT_MIN, INT_MAX}) {
            Store().WriteInt(s.key, stored);
            EXPECT_EQ(s.get(), stored != 0 ? 1 : 0) << s.key << " = " << stored;
        }
        // The loop leaves INT_MAX stored, so reading back exactly 1 shows that the setter wrote
        // its own value even though the flag already read as true.
        s.set(1);
        EXPECT_EQ(Store().ReadInt(s.key, -1), 1) << s.key;
    }
}

struct HintButton : Object {
    std::vector<int> shown;
    void OnUpdateHint(int count) { shown.push_back(count); }
};

TEST_F(CommonDefineTest, SetTotalHintsStoresAndTellsTheListeners) {
    ASSERT_EQ(CommonDefine::UpdateHint.Count(), 1);  // the do-nothing listener

    // No hint button visible: the value is only stored.
    CommonDefine::SetTotalHints(4);
    EXPECT_EQ(CommonDefine::GetTotalHints(), 4);

    HintButton button;
    CommonDefine::UpdateHint.Add(&button, &HintButton::OnUpdateHint);
    CommonDefine::SetTotalHints(3);
    CommonDefine::SetTotalHints(-2);  // stored as it is, no bounds here
    // The 4 is absent because it was set before the button was added; the two later values arrive
    // in the order they were set.
    EXPECT_EQ(button.shown, (std::vector<int>{3, -2}));
    EXPECT_EQ(CommonDefine::GetTotalHints(), -2);

    // The event is static and the button is a local, so it must be removed before the test ends.
    // The final count of 1 confirms that the event is left as it was found.
    CommonDefine::UpdateHint.Remove(&button, &HintButton::OnUpdateHint);
    CommonDefine::SetTotalHints(9);
    EXPECT_EQ(button.shown, (std::vector<int>{3, -2}));
    EXPECT_EQ(CommonDefine::GetTotalHints(), 9);
    EXPECT_EQ(CommonDefine::UpdateHint.Count(), 1);
}

// A clear saves the next level with the score it carries, and the title's fresh start saves 1 and
// 0: each pair is one transaction, so a kill can never leave a new level with the old score.
TEST_F(CommonDefineTest, TheLevelAndTheScoreAreSavedInOneTransaction) {
    testing::TempFolder folder;
    // Stands in for the fixture's store until the end of the test. It is declared after the
    // folder, so it is destroyed before the folder that holds its file.
    ScopedSharedStore file(KeyValueStore::Open(folder / "pawpath.db"));
    ASSERT_TRUE(file.Store().IsPersistent());
    // The counter is static and may already include earlier writes, so only the difference counts:
    // two separate commits would give before + 2.
    const auto before = KeyValueStore::CommittedWrites();
    CommonDefine::SetLevelAndScore(8, 1234);
    EXPECT_EQ(KeyValueStore::CommittedWrites(), before + 1) << "transactions committed";
    EXPECT_EQ(CommonDefine::CurrentLevel(), 8);
    EXPECT_EQ(CommonDefine::CurrentScore(), 1234);
}

TEST_F(CommonDefineTest, DailyResetClearsTodayCountersOnceADay) {
    struct Step {
        const char* when;
        int year, month, day, hour;
        bool expectReset;
        int expectedDate;
    };
    // The date is the day of the year, counted from 1 and without the year. In 2024, a leap year,
    // March 10 is 31 + 29 + 10 = 70; in 2025, March 12 is 31 + 28 + 12 = 71, the number already
    // stored by the third step, so no reset is expected there.
    const Step steps[] = {
        {"first run", 2024, 3, 10, 9, true, 70},
        {"same day, later", 2024, 3, 10, 23, false, 70},
        {"next day", 2024, 3, 11, 0, true, 71},
        {"same day of the year, a year on", 2025, 3, 12, 8, false, 71},
        {"the day after that", 2025, 3, 13, 8, true, 72},
    };
    FakeClock clock(0.0);
    // The steps depend on their order, since each is compared with the date the one before it left
    // in the store. The first meets the default of -1, which differs from 70 and so resets.
    for (const Step& step : steps) {
        clock.SetLocal(step.year, step.month, step.day, step.hour);
        // Refilled at every step, so that 5 and 2 surviving means no reset took place, and 0 can
        // only come from this step's call.
        CommonDefine::SetWinTodayTimes(5);
        CommonDefine::SetLoseTodayTimes(2);

        CommonDefine::ResetDailyCountersIfNewDay();

        EXPECT_EQ(CommonDefine::GetCurrentDate(), step.expectedDate) << step.when;
        EXPECT_EQ(CommonDefine::LatestPlayDate(), step.expectedDate) << step.when;
        EXPECT_EQ(CommonDefine::GetWinTodayTimes(), step.expectReset ? 0 : 5) << step.when;
        EXPECT_EQ(CommonDefine::GetLoseTodayTimes(), step.expectReset ? 0 : 2) << step.when;
    }
}

TEST_F(CommonDefineTest, DeviceScaleAndTallScreens) {
    struct Screen {
        int width, height;
        float scale;
        bool tall;
    };
    // The expected scale is the screen's height over width, divided by that of 750 x 1334. For 720
    // x 1440 that is 2 / 1.7787 = 1.1244, and 1080 x 2160 gives the same because only the
    // proportions count. The tall flag is expected from 1.1244 up and not at 1.0 or below; the
    // table does not pin the limit between them.
    const Screen screens[] = {
        {750, 1334, 1.0f, false},    {720, 1280, 0.9995f, false}, {720, 1440, 1.1244f, true},
        {1080, 1920, 0.9995f, false}, {1080, 2160, 1.1244f, true}, {1080, 2340, 1.2181f, true},
    };
    for (const Screen& s : screens) {
        ASSERT_TRUE(Device::SetScreenSize(s.width, s.height));
        // The table's scales are rounded to four decimals, which the tolerance allows for.
        EXPECT_NEAR(CommonDefine::GetDeviceScale(), s.scale, 1e-4) << s.width << " x " << s.height;
        EXPECT_EQ(CommonDefine::IsIPhoneX(), s.tall) << s.width << " x " << s.height;
    }
    Device::SetScreenSize(750, 1334);
    EXPECT_EQ(CommonDefine::GetDeviceScale(), 1.0f);  // exactly, in single precision
}

}  // namespace
}  // namespace pawpath

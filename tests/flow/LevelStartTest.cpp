// The level start: which row and how much time a saved level gets, the level label, the music,
// and the tap-to-start overlay that holds the first two boards of every run.
#include "FlowFixture.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/ui/Slider.h"

namespace pawpath::test {
namespace {

TEST_F(FlowTest, SavedLevelPicksItsRowAndPastTheTableLosesTimePerLevel) {
    // The shipped table has 110 rows, level 110 the last.
    StartGame(1);
    const GridData table = Board().Dt;
    ASSERT_EQ(table.Data.size(), 110u);
    const LineData& last = table.Data.back();
    const struct {
        int saved;
        int played;
        int row;          // index of the row played
        float lessTime;   // seconds below the row's own time
        const char* label;
    } cases[] = {
        {0, 1, 0, 0, "01"},  // a stored level below 1 plays level 1
        {7, 7, 6, 0, "07"},
        {110, 110, 109, 0, "110"},
        {120, 120, 109, 13.0f, "120"},
        {156, 156, 109, 59.8f, "156"},
        {157, 157, 109, 60.0f, "157"},
        {400, 400, 109, 60.0f, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        CommonDefine::CurrentLevel(c.saved);
        Reload();
        GameManagerOffline& b = Board();
        const LineData& row = table.Data[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(b._currentLevel, c.played);
        EXPECT_EQ(b._CData.Level, row.Level);
        EXPECT_EQ(b._mapRow, row.Row);
        EXPECT_EQ(b._mapCol, row.Col);
        EXPECT_NEAR(b._levelTimeCountDown(), static_cast<float>(row.TimeCountdown) - c.lessTime, 1e-3f);
        EXPECT_FLOAT_EQ(b._timeCount(), b._levelTimeCountDown());
        EXPECT_EQ(b._lblCurrentLevel->Text(), c.label);
        EXPECT_TRUE(log.Contains(row.ToString1()));
    }
    EXPECT_EQ(last.Level, 110);
}

TEST_F(FlowTest, TheClockWaitsForTheFirstSelection) {
    StartGame(1, 350);
    GameManagerOffline& b = Board();
    EXPECT_EQ(b._lblScore->Text(), "350");
    EXPECT_TRUE(SoundManager::Instance()->musicSource->IsPlaying());
    EXPECT_TRUE(SoundManager::Instance()->musicSource->Clip());
    Seconds(3);
    EXPECT_FALSE(b.ShouldUpdateTimer());
    const float full = float(b._CData.TimeCountdown);  // level 1's own time, from the table
    EXPECT_FLOAT_EQ(b._timeCount(), full);
    EXPECT_FLOAT_EQ(b._processManager->value, 1.0f);

    SetContent({"1 2 3 4", "5 6 7 8"});
    TapTile(0, 0);
    EXPECT_TRUE(b.ShouldUpdateTimer());
    Seconds(1);
    EXPECT_NEAR(b._timeCount(), full - 1.0f - kFrame, 1e-3f);
    EXPECT_NEAR(b._processManager->value, b._timeCount() / full, 1e-6f);
}

// The overlay counts board starts of the run, whatever they are: restarts and retries too.
TEST_F(FlowTest, TheFirstTwoStartsOfARunWaitForTheOverlayTap) {
    StartGame(1, 0, 0, /*tapOverlay=*/false);
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        GameManagerOffline& b = Board();
        EXPECT_EQ(ads->TimePlay, start);
        const bool waits = start <= 2;
        EXPECT_EQ(Shown(b._tapToStart().Get()), waits);
        EXPECT_EQ(b._canTouch(), !waits);
        if (waits) {
            SetContent({"1 2 3 4", "5 6 7 8"});
            effects->sounds.clear();
            TapTile(0, 0);  // anywhere on the screen is the overlay's tap
            EXPECT_FALSE(b.TileAt({0, 0})->IsHightLight);
            EXPECT_FALSE(Shown(b._tapToStart().Get()));
            EXPECT_TRUE(b._canTouch());
            EXPECT_FALSE(b.ShouldUpdateTimer()) << "the clock still waits for the first selection";
            EXPECT_EQ(b._TimeCount(), 0.0f);
            EXPECT_EQ(effects->Sounds(AudiosName::SE_BUTTON), 1);
        }
        TapTile(0, 1);
        EXPECT_TRUE(b.TileAt({0, 1})->IsHightLight);
        Reload(false);
    }
}

}  // namespace
}  // namespace pawpath::test

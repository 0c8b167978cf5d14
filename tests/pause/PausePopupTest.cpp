// The pause popup over the real board controller: the board shows it, resume gives the board back
// its clock, touches and music, and the way to the title leaves at once with nothing saved.
#include <gmock/gmock.h>

#include "ScreensTestKit.h"
#include "StandInSprites.h"
#include "board/GameManagerOffline.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "scenes/GameOfflineBoard.h"
#include "screens/PausePopup.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test begins with a started board that has run for a few frames and was then paused through
// its own pause button, so the popup is already open.
class PausePopupTest : public ScreensTest {
protected:
    void SetUp() override {
        // Level and score are set before the board is built; the test for leaving to the title
        // expects the same 3 and 480 afterwards.
        CommonDefine::CurrentLevel(3);
        CommonDefine::CurrentScore(480);
        Play([this] {
            GridData table;
            table.Data.push_back({100, 4, 4, 1.0f, 90});
            board = &BuildGameOfflineBoard(table, StandInSprite);
            pause = &BuildPausePopup(GameObject::Create("UI")).screen;
            // The board opens the popup through this pointer, so it has to be set before
            // PauseTouched below.
            board->_pauseManager = pause;
        });
        ASSERT_NE(board, nullptr);
        popup = &pause->GetGameObject();
        InFrame([this] { board->TapToStartTouched(); });  // the first board starts of a run wait
        InFrame([this] { board->Resume(); });               // the clock runs, as after the first selection
        Frames(10);
        // Pausing comes last, after the clock has been started, so that resuming has a running
        // clock to give back.
        InFrame([this] { board->PauseTouched(); });
        // Drops what was logged while setting up, so the tests see only events that follow from
        // using the popup.
        analytics.events.clear();
    }
    bool MusicPlaying() const {
        const auto& music = SoundManager::Instance()->musicSource;
        return music && music->IsPlaying();
    }
    // Together with MusicPlaying this separates three states: playing, paused, and stopped, where
    // both are false.
    bool MusicPaused() const {
        const auto& music = SoundManager::Instance()->musicSource;
        return music && music->IsPaused();
    }

    GameManagerOffline* board = nullptr;
    PauseManager* pause = nullptr;
    GameObject* popup = nullptr;
};

TEST_F(PausePopupTest, ResumeHidesThePopupAndGivesTheBoardBackItsClockTouchesAndMusic) {
    ASSERT_TRUE(Shown(popup)) << "the board shows the popup";
    EXPECT_FALSE(board->_canTouch());
    EXPECT_FALSE(board->ShouldUpdateTimer());
    EXPECT_TRUE(MusicPaused());
    const float timeLeft = board->_timeCount();
    Frames(30);
    // Exact equality is meant: even one tick during these 30 frames would change the value.
    EXPECT_EQ(board->_timeCount(), timeLeft) << "paused";

    // Counted before the click, because the check is for one more effect and not for a fixed
    // total.
    const int effects = EffectsPlaying();
    Click(*popup, "Panel/Resume");
    EXPECT_FALSE(Shown(popup));
    EXPECT_TRUE(board->_canTouch());
    EXPECT_TRUE(board->ShouldUpdateTimer());
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(EffectsPlaying(), effects + 1) << "the button sound";
    Frames(30);
    EXPECT_LT(board->_timeCount(), timeLeft) << "the clock runs again";
    EXPECT_THAT(ScreenEvents(), IsEmpty());
}

TEST_F(PausePopupTest, BackToTitleStopsTheMusicAndLeavesAtOnceWithNothingSavedAndNoAd) {
    // Passing the time rule and having an ad ready removes two reasons for no ad to appear, so the
    // empty request list below says something about the way to the title itself.
    PassInterstitialTimeRule();
    admob.interstitialReady = true;
    Click(*popup, "Panel/Home");
    // "Stage" is the load from the setup, and "Title" follows the click with no Frames call in
    // between.
    EXPECT_THAT(loads, ElementsAre("Stage", "Title"));
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(MusicPaused()) << "stopped, not paused";
    EXPECT_EQ(CommonDefine::CurrentLevel(), 3);
    EXPECT_EQ(CommonDefine::CurrentScore(), 480);
    EXPECT_THAT(AdRequests(), IsEmpty());
    EXPECT_EQ(closeInterAds, 0);
    EXPECT_THAT(ScreenEvents(), IsEmpty());
}

TEST_F(PausePopupTest, RateOnlyClicks) {
    const int effects = EffectsPlaying();
    Click(*popup, "Panel/Rate");
    EXPECT_EQ(EffectsPlaying(), effects + 1);
    EXPECT_TRUE(Shown(popup));
    // The popup staying up is not enough; the board behind it must still be paused too.
    EXPECT_FALSE(board->ShouldUpdateTimer());
    EXPECT_THAT(ScreenEvents(), IsEmpty());
    // Two more frames give a late scene load the chance to show up in the list.
    Frames(2);
    EXPECT_THAT(loads, ElementsAre("Stage"));
}

}  // namespace
}  // namespace pawpath::test

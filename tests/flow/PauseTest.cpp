// Pause, the app going to the background, and resume from the pause popup.
#include "FlowFixture.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "screens/BackKey.h"
#include "screens/PauseManager.h"
#include "screens/RateUsController.h"

namespace pawpath::test {
namespace {

// Drives a started level through HUD taps and engine calls, then reads the outcome from the popup,
// the touch flag, the timer check and the music source. PausePopup and Music look their object up
// on every call, so they hold nothing from an app that an earlier loop pass has torn down.
GameObject* PausePopup() { return GameObject::Find("PausePopup"); }
const AudioSource& Music() { return *SoundManager::Instance()->musicSource; }

TEST_F(FlowTest, PauseStopsTheClockTouchesAndMusicAndResumeStartsThemWhateverWasRunning) {
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "clock running" : "before the first selection");
        StartGame(1);
        SetContent({"1 2 3 4", "5 6 7 8"});
        if (selected) TapTile(0, 0);
        GameManagerOffline& b = Board();
        // Emptied after the tile tap, so the single SE_BUTTON counted below can only come from the
        // pause button.
        effects->sounds.clear();
        TapHud("TopRow/BtnPause");
        EXPECT_TRUE(Shown(PausePopup()));
        EXPECT_FALSE(b._canTouch());
        EXPECT_FALSE(b.ShouldUpdateTimer());
        EXPECT_TRUE(Music().IsPaused());
        EXPECT_EQ(effects->Sounds(AudiosName::SE_BUTTON), 1);
        // Read once the pause is in force: two seconds of frames must then leave the same value,
        // which the popup's visibility alone would not prove.
        const float left = b._timeCount();
        Seconds(2);
        EXPECT_FLOAT_EQ(b._timeCount(), left);

        TapButton(PausePopup(), "Panel/Resume");
        EXPECT_FALSE(Shown(PausePopup()));
        EXPECT_TRUE(b._canTouch());
        EXPECT_TRUE(b.ShouldUpdateTimer()) << "resume starts the clock, even before a selection";
        EXPECT_TRUE(Music().IsPlaying());
        // The app is ended and released so that the next pass starts a fresh game; b refers into
        // this one and must not be used past here.
        app->Finish();
        app.reset();
    }
}

// The back key on the board resumes from the pause popup, as its Resume control does, and does
// nothing while the level plays.
TEST_F(FlowTest, TheBackKeyResumesFromThePausePopup) {
    StartGame(1);
    SetContent({"1 2 3 4", "5 6 7 8"});
    TapTile(0, 0);
    EXPECT_EQ(PressBack(), BackOutcome::Nothing);
    TapHud("TopRow/BtnPause");
    ASSERT_TRUE(Shown(PausePopup()));
    EXPECT_EQ(PressBack(), BackOutcome::WentBack);
    // The key press reports its outcome at once, while the popup and the board are checked after a
    // frame has run.
    Frames(1);
    EXPECT_FALSE(Shown(PausePopup()));
    EXPECT_TRUE(Board()._canTouch());
    EXPECT_TRUE(Board().ShouldUpdateTimer());
}

TEST_F(FlowTest, TheBackgroundPausesOnlyARunningClock) {
    StartGame(1);
    SetContent({"1 2 3 4", "5 6 7 8"});
    Engine& engine = app->GetEngine();
    GameManagerOffline& b = Board();

    engine.SetApplicationPaused(true);  // the clock waits for the first selection: nothing
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(Shown(PausePopup()));
    EXPECT_TRUE(b._canTouch());
    EXPECT_TRUE(Music().IsPlaying());

    TapTile(0, 0);
    // Sounds from the selection are dropped here, so the empty check below speaks for the
    // background pause alone.
    effects->sounds.clear();
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(Shown(PausePopup()));
    EXPECT_FALSE(b._canTouch());
    EXPECT_FALSE(b.ShouldUpdateTimer());
    EXPECT_TRUE(Music().IsPaused());
    EXPECT_TRUE(effects->sounds.empty()) << "no button sound for the background";
    engine.SetApplicationPaused(false);  // coming back leaves the popup up
    EXPECT_TRUE(Shown(PausePopup()));
    EXPECT_FALSE(b.ShouldUpdateTimer());
}

TEST_F(FlowTest, ThePauseRateControlOffersTheRatePromptWhileThePlayerHasNotRated) {
    StartGame(1);
    TapHud("TopRow/BtnPause");
    TapButton(PausePopup(), "Panel/Rate");
    ASSERT_NE(FindObjectOfType<RateUsController>(), nullptr);
    // Closes the first prompt; left open, it would still be found by the null check after the
    // second tap.
    TapButton(GameObject::Find("RatePrompt"), "Panel/Cancel");
    CommonDefine::SetShouldRecommendRate(false);
    TapButton(PausePopup(), "Panel/Rate");
    EXPECT_EQ(FindObjectOfType<RateUsController>(), nullptr);
    EXPECT_TRUE(Shown(PausePopup()));
}

}  // namespace
}  // namespace pawpath::test

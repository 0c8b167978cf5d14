// The ending overlay as the board scene builds it, driven frame by frame: what each content
// shows, when the plain continue appears, the hints each way forward grants, and which scene
// loads after which ad answer.
#include <gmock/gmock.h>

#include <optional>

#include "ScreensTestKit.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Label.h"
#include "screens/EndingOverlay.h"
#include "screens/SceneName.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the overlay in a running scene and gives the tests short ways to show its contents and
// count what it still waits for. The two raw pointers are valid only while that scene lives, so
// after a load the tests turn to the store and the recorded loads instead.
class EndingTest : public ScreensTest {
protected:
    void SetUp() override {
        Play([this] { ending = &BuildEndingOverlay(GameObject::Create("UI")).screen; });
        ASSERT_NE(ending, nullptr);
        overlay = &ending->GetGameObject();
    }

    // The level the board has just cleared: it stores the next one before the overlay shows.
    void Clear(int levelCleared) {
        // Clear(7) stores 8, and the overlay then shows 7, so the level on the label follows from
        // the stored one.
        CommonDefine::CurrentLevel(levelCleared + 1);
        InFrame([this] { ending->ShowClearContent(); });
    }
    // This overload hides the base one of the same name, hence the qualified call.
    bool Shown(const Ref<GameObject>& object) const { return ScreensTest::Shown(object.Get()); }
    int Hints() const { return CommonDefine::GetTotalHints(); }
    // Subscriptions still held by the overlay, read inside a frame before its scene goes.
    int Waiting() const {
        // One listener of the interstitial event does not belong to the overlay and is subtracted.
        // The result is 0 when nothing is pending and 1 while a continuation waits for its ad.
        return AdsvertMachine::CloseInterAds.Count() - 1 + AdsvertMachine::OnRewardvideoCallback.Count();
    }

    EndingManagerOffline* ending = nullptr;
    GameObject* overlay = nullptr;
};

TEST_F(EndingTest, StartsWithBothContentsHidden) {
    EXPECT_FALSE(Shown(ending->_clearContent));
    EXPECT_FALSE(Shown(ending->_gameOverContent));
    EXPECT_EQ(engine.Scenes().ActiveName(), "Stage");
}

TEST_F(EndingTest, ClearContentShowsTheLevelJustClearedAndThePlainContinueAfterTwoAndAHalfSeconds) {
    Clear(7);
    EXPECT_TRUE(Shown(ending->_clearContent));
    EXPECT_FALSE(Shown(ending->_gameOverContent));
    EXPECT_EQ(ending->_LabelCurrentLevel->Text(), "7");
    EXPECT_TRUE(Shown(ending->_Btnx3)) << "continue x3 can be taken at once";
    EXPECT_FALSE(Shown(ending->_Btnx1));

    Frames(149);  // 2.483 s after the frame of the clear
    EXPECT_FALSE(Shown(ending->_Btnx1));
    // At 60 frames a second, 150 frames make 2.5 s. Checking on both sides of the last frame
    // catches a delay that is one frame off in either direction.
    Frames(1);  // 2.5 s
    EXPECT_TRUE(Shown(ending->_Btnx1));
}

TEST_F(EndingTest, GameOverContentShowsScoreAndLevelOnTwoLines) {
    struct Case {
        int score, level;
        const char* text;
    };
    // The same overlay is shown three times without a reset, so each call must replace the text of
    // the one before.
    for (const Case& c : {Case{1234, 5, "Score: 1234\nLevel:5"}, Case{0, 1, "Score: 0\nLevel:1"},
                          Case{98765, 120, "Score: 98765\nLevel:120"}}) {
        InFrame([&] { ending->ShowGameOverContent(c.score, c.level); });
        EXPECT_EQ(ending->_gameOverLabel->Text(), c.text);
        EXPECT_TRUE(Shown(ending->_gameOverContent));
        EXPECT_FALSE(Shown(ending->_clearContent));
    }
    Clear(3);  // and back: one content at a time
    EXPECT_FALSE(Shown(ending->_gameOverContent));
}

// Each way off the clear content: the ad asked for, its answer, the hints granted, the scene.
struct Forward {
    const char* name;
    const char* control;
    bool adReady;
    // Must be set in any row with a ready video, because the test dereferences it there. It stays
    // empty where no video is shown.
    std::optional<bool> videoCompleted;  // the video's answer, when one was shown
    // Three for a video watched to the end, one for every other way forward.
    int hintsAdded;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Forward& f, std::ostream* out) { *out << f.name; }

class EndingForward : public EndingTest, public ::testing::WithParamInterface<Forward> {};

TEST_P(EndingForward, GrantsItsHintsAndLoadsTheNextBoardAfterTheAdAnswers) {
    const Forward& f = GetParam();
    const bool video = std::string(f.control) == "Btnx3";
    CommonDefine::SetTotalHints(2);
    // Interstitials are also held to a time rule. With that passed, the row's readiness alone
    // decides whether one shows.
    PassInterstitialTimeRule();
    (video ? admob.videoReady : admob.interstitialReady) = f.adReady;
    Clear(4);
    Frames(150);  // the plain continue is up

    // Starts at -1, a count that cannot occur, so a callback that never ran is not mistaken for
    // nothing waiting.
    int waitingAfterTouch = -1;
    InFrame([&] {
        FindPath(*overlay, std::string("ClearContent/Panel/") + f.control)->GetComponent<Button>()->Click();
        waitingAfterTouch = Waiting();
    });
    EXPECT_THAT(AdRequests(), ElementsAre(video ? "Ads_Reward" : "Ads_Ending"));
    EXPECT_EQ(EffectsPlaying(), video ? 0 : 1) << "only the plain continue clicks";
    // With an ad ready, the touch must leave the scene in place and hide both continues until the
    // answer comes. Without one, the continuation runs within the touch itself and the next board
    // loads right away.
    if (f.adReady) {
        EXPECT_EQ(waitingAfterTouch, 1) << "waits for the ad's answer";
        EXPECT_THAT(loads, ElementsAre("Stage"));
        EXPECT_FALSE(Shown(ending->_Btnx1));
        EXPECT_FALSE(Shown(ending->_Btnx3));
        int waitingAfterAnswer = -1;
        InFrame([&] {
            video ? FinishVideo(*f.videoCompleted) : CloseInterstitial();
            waitingAfterAnswer = Waiting();
        });
        EXPECT_EQ(waitingAfterAnswer, 0) << "the continuation removed itself";
    } else {
        EXPECT_EQ(waitingAfterTouch, 0) << "nothing left waiting for an answer that never comes";
    }
    // Starting from 2 hints, a completed video gives 5, and every other row gives 3.
    EXPECT_EQ(Hints(), 2 + f.hintsAdded);
    EXPECT_THAT(loads, ElementsAre("Stage", "GameOffline"));
    EXPECT_THAT(ScreenEvents(), IsEmpty()) << "the continue controls send no event of their own";
}

// The row names become part of the test names, so they must stay unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ways, EndingForward,
                         ::testing::Values(Forward{"ContinueAfterInterstitial", "Btnx1", true, {}, 1},
                                           Forward{"ContinueWithoutInterstitial", "Btnx1", false, {}, 1},
                                           Forward{"VideoCompleted", "Btnx3", true, true, 3},
                                           Forward{"VideoClosedEarly", "Btnx3", true, false, 1},
                                           Forward{"NoVideo", "Btnx3", false, {}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndingTest, ThePlainContinueGrantsItsHintBeforeTheAdShows) {
    PassInterstitialTimeRule();
    admob.interstitialReady = true;
    Clear(1);
    Frames(150);
    Click(*overlay, "ClearContent/Panel/Btnx1");
    // The store started empty, so this single hint was granted by the touch, before any answer
    // from the ad.
    EXPECT_EQ(Hints(), 1);
    EXPECT_THAT(loads, ElementsAre("Stage")) << "the interstitial is still on screen";
}

// Without the fix the unanswered handler stays subscribed: the next rewarded video of any other
// screen in the same frame would grant three more hints.
TEST_F(EndingTest, WithoutAVideoTheContinueX3HandlerIsGoneBeforeAnyOtherVideoEnds) {
    Clear(2);
    InFrame([&] {
        // Called directly, so that the other video can start within the same frame, before the
        // overlay's scene is replaced.
        ending->Continuex3();  // no video: no answer will come for it
        admob.videoReady = true;
        ASSERT_TRUE(ads->ShowRewardVideoAds());  // another screen's video, finished at once
        FinishVideo(true);
    });
    // One hint for going on without a video. A handler still subscribed would have added three for
    // the other screen's video, making 4.
    EXPECT_EQ(Hints(), 1);
    EXPECT_THAT(loads, ElementsAre("Stage", "GameOffline"));
}

TEST_F(EndingTest, ASecondTouchOfEitherContinueAddsNothing) {
    PassInterstitialTimeRule();
    admob.videoReady = true;
    Clear(2);
    Frames(150);
    // The first touch takes the overlay out of play. The two after it must start no second ad and
    // add no second answer, so the hints end at 0 + 3 and a single board is loaded.
    Click(*overlay, "ClearContent/Panel/Btnx3");
    Click(*overlay, "ClearContent/Panel/Btnx3");
    Click(*overlay, "ClearContent/Panel/Btnx1");
    EXPECT_EQ(AdRequests().size(), 1u);
    InFrame([&] { FinishVideo(true); });
    EXPECT_EQ(Hints(), 3);
    EXPECT_THAT(loads, ElementsAre("Stage", "GameOffline"));
}

// Retry and back to title, each after exactly one interstitial answer.
struct WayOut {
    const char* name;
    const char* control;
    const char* event;
    // The scene expected after the answer. It must be the same whether or not an interstitial was
    // shown.
    const char* scene;
    bool adReady;
};
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

class EndingWayOut : public EndingTest, public ::testing::WithParamInterface<WayOut> {};

// Unlike the clear content, these ways out grant no hints and leave the stored level and score
// alone.
TEST_P(EndingWayOut, LoadsItsSceneAfterTheInterstitialAndKeepsTheProgress) {
    const WayOut& w = GetParam();
    CommonDefine::CurrentLevel(6);
    CommonDefine::CurrentScore(900);
    CommonDefine::SetTotalHints(2);
    PassInterstitialTimeRule();
    admob.interstitialReady = w.adReady;
    // The score shown, 1100, differs on purpose from the stored 900, so an overlay that saved what
    // it displays would fail the check at the end.
    InFrame([&] { ending->ShowGameOverContent(1100, 6); });

    int waitingAfterTouch = -1;
    InFrame([&] {
        FindPath(*overlay, std::string("GameOverContent/") + w.control)->GetComponent<Button>()->Click();
        // Counted in the same frame as the touch, because without an ad the way out is already
        // taken and the overlay may be gone afterwards.
        waitingAfterTouch = Waiting();
    });
    EXPECT_THAT(ScreenEvents(), ElementsAre(w.event));
    EXPECT_THAT(AdRequests(), ElementsAre("Ads_Ending"));
    EXPECT_EQ(EffectsPlaying(), 1) << "the button sound";
    if (w.adReady) {
        EXPECT_EQ(waitingAfterTouch, 1);
        EXPECT_THAT(loads, ElementsAre("Stage"));
        int waitingAfterClose = -1;
        InFrame([&] {
            CloseInterstitial();
            waitingAfterClose = Waiting();
        });
        EXPECT_EQ(waitingAfterClose, 0) << "the continuation removed itself";
    } else {
        EXPECT_EQ(waitingAfterTouch, 0);
    }
    // Holds in both branches: the closing answer comes exactly once even when no interstitial was
    // ready, and the scene load relies on it.
    EXPECT_EQ(closeInterAds, 1);
    EXPECT_THAT(loads, ElementsAre("Stage", w.scene));
    EXPECT_EQ(CommonDefine::CurrentLevel(), 6);
    EXPECT_EQ(CommonDefine::CurrentScore(), 900);
    EXPECT_EQ(Hints(), 2);
}

// Each control appears with and without a ready ad, so both routes to its scene are covered.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingWayOut,
    ::testing::Values(WayOut{"RetryAfterInterstitial", "Panel/Retry", "SingleEnding_Retry", "GameOffline", true},
                      WayOut{"RetryWithoutInterstitial", "Panel/Retry", "SingleEnding_Retry", "GameOffline", false},
                      WayOut{"TitleAfterInterstitial", "Panel/Home", "SingleEnding_Title", "Title", true},
                      WayOut{"TitleWithoutInterstitial", "Panel/Home", "SingleEnding_Title", "Title", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndingTest, RateOnlyRecordsTheTouch) {
    InFrame([&] { ending->ShowGameOverContent(10, 1); });
    Click(*overlay, "GameOverContent/Panel/Rate");
    EXPECT_THAT(ScreenEvents(), ElementsAre("SingleEnding_Rate"));
    EXPECT_EQ(EffectsPlaying(), 1);
    EXPECT_THAT(AdRequests(), IsEmpty());
    EXPECT_EQ(Waiting(), 0);
    // Gives a scene load that was only requested by the touch time to take place and show up in
    // the list.
    Frames(2);
    EXPECT_THAT(loads, ElementsAre("Stage"));
}

// The board holds the overlay through its own interface, weakly.
TEST_F(EndingTest, TheBoardReachesTheOverlayThroughItsInterfaceUntilTheSceneGoes) {
    Ref<IEndingScreen> screen = ending;
    // This form takes the level to show as an argument, so the label reads 9 without any stored
    // level being set.
    InFrame([&] { screen->ShowClearContent(9); });
    EXPECT_EQ(ending->_LabelCurrentLevel->Text(), "9");
    SceneManager::LoadScene(SceneName::TITLE);
    // The weak reference empties itself when the scene goes, so the board can test it before a
    // call. The fixture's raw pointers give no such sign and must not be used from here on.
    EXPECT_FALSE(screen);
}

}  // namespace
}  // namespace pawpath::test

// The end of a level by its last pair, the score counter, the restart control, and the rate
// prompt offered from the game-over content.
#include <gmock/gmock.h>

#include <limits>

#include "FlowFixture.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "screens/EndingManagerOffline.h"
#include "screens/RateUsController.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;

// Looked up anew on each call, because a scene load replaces the object. The scene must already be
// up.
EndingManagerOffline& Ending() { return *FindObjectOfType<EndingManagerOffline>(); }

// The pair is worth 20 on top of 300. The full 320 has to be stored at once, while the label still
// counts, or leaving at that moment would lose points.
TEST_F(FlowTest, TheLastPairSavesTheNextLevelAndTheWholeScoreWhileTheCounterStillCounts) {
    StartGame(4, 300);  // 3 x 4; slides left
    SetContent({"1 1 . .", ". . . .", ". . . ."});
    TapTile(0, 0);
    TapTile(0, 1);
    Seconds(0.15f);  // the removal, and the stuck check that finds the board empty
    GameManagerOffline& b = Board();
    EXPECT_EQ(CommonDefine::CurrentLevel(), 5);
    EXPECT_EQ(CommonDefine::CurrentScore(), 320);
    EXPECT_LT(b._currentScore(), 320) << "the counter has not caught up yet";
    EXPECT_TRUE(Shown(Ending()._clearContent.Get()));
    // The label names the level just played, although 5 is already stored as the current one.
    EXPECT_EQ(Ending()._LabelCurrentLevel->Text(), "4");
    EXPECT_EQ(effects->Sounds(AudiosName::SE_CLEAR), 1);
    EXPECT_TRUE(SoundManager::Instance()->musicSource->IsPaused());
    EXPECT_FALSE(b._canTouch());
    EXPECT_FALSE(b.ShouldUpdateTimer());
    EXPECT_THAT(GameEvents(), ElementsAre("SingleGame_Clear"));
    EXPECT_TRUE(log.Contains("Game Clear"));
    Seconds(0.5f);
    EXPECT_EQ(b._lblScore->Text(), "320");
}

// At the top of the int range the level and the score stay there: no wrap to a negative level
// that would send the player back to the start.
struct RangeCase {
    const char* name;
    // The first two are stored before the level starts, the last two are expected after its clear.
    int level, score, savedLevel, savedScore;
};
constexpr int kTop = std::numeric_limits<int>::max();
constexpr int kBottom = std::numeric_limits<int>::min();
// A pair adds 20, so kTop - 7 would go 13 past the top and has to stop at kTop. The lowest score
// just gains 20, which shows that a negative score is not raised to zero.
const RangeCase kRangeCases[] = {
    {"TheLastLevelThereIs", kTop, 0, kTop, 20},
    {"AScoreNearTheTop", 4, kTop - 7, 5, kTop},
    {"Both", kTop, kTop, kTop, kTop},
    {"AStoredScoreFarBelowZero", 4, kBottom, 5, kBottom + 20},
};

// Each case runs as a test of its own, with a new app and data directory.
class TopOfTheRange : public FlowTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TopOfTheRange, AClearKeepsTheLevelAndTheScoreThere) {
    const RangeCase& c = GetParam();
    StartGame(c.level, c.score);
    // One pair on an otherwise empty board of whatever size the level has.
    std::vector<std::string> text;
    for (int r = 0; r < Board()._mapRow; ++r) {
        std::string row;
        // On a board of four columns the first row comes out as "1 1 . ." and the others as ". . .
        // .".
        for (int col = 0; col < Board()._mapCol; ++col) row += (col ? " " : "") + std::string(r == 0 && col < 2 ? "1" : ".");
        text.push_back(row);
    }
    // The views point into the strings of `text`, which therefore has to outlive the call.
    SetContent(std::vector<std::string_view>(text.begin(), text.end()));
    TapTile(0, 0);
    TapTile(0, 1);
    Seconds(0.15f);
    EXPECT_EQ(CommonDefine::CurrentLevel(), c.savedLevel);
    EXPECT_EQ(CommonDefine::CurrentScore(), c.savedScore);
    EXPECT_EQ(Ending()._LabelCurrentLevel->Text(), std::to_string(c.level)) << "the level played, not the saved one less one";
    Seconds(1.0f);
    EXPECT_EQ(Board()._lblScore->Text(), std::to_string(c.savedScore)) << "the counter reaches the score";
}

// The names become part of the test names, so they have to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, TopOfTheRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two pairs matched within the removal delay each end in a stuck check on an empty board.
TEST_F(FlowTest, TwoLastPairsMatchedTogetherClearTheLevelOnce) {
    StartGame(4, 0);
    SetContent({"1 1 2 2", ". . . .", ". . . ."});
    // All four taps land before the first pair is removed. A second clear would show as level 6,
    // another sound or another event. The score is 40, 20 for each pair.
    for (int col = 0; col < 4; ++col) TapTile(0, col);
    Seconds(0.5f);
    EXPECT_EQ(CommonDefine::CurrentLevel(), 5);
    EXPECT_EQ(CommonDefine::CurrentScore(), 40);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_CLEAR), 1);
    EXPECT_THAT(GameEvents(), ElementsAre("SingleGame_Clear"));
}

// The step is the gain divided by 20: 20 points count up by 1 a frame and 40 points by 2, so both
// take about the same time.
TEST_F(FlowTest, TheScoreCountsUpInAboutTwentyFrames) {
    const struct {
        const char* what;
        std::vector<std::string_view> rows;
        CellPos first, second;
        int gain, step;
    } cases[] = {
        {"a straight pair", {"1 1 2 3", "4 5 2 3"}, {0, 0}, {0, 1}, 20, 1},
        {"a pair round a corner", {"1 . 2 3", "4 1 2 3"}, {0, 0}, {1, 1}, 40, 2},
    };
    StartGame(1, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A match alone does not store its points, so the reloaded board starts from 100 again for
        // each case. The other tiles left on the board keep the match from ending the level.
        Reload();
        SetContent({c.rows[0], c.rows[1]});
        GameManagerOffline& b = Board();
        TapTile(c.first.Row, c.first.Column);
        TapTile(c.second.Row, c.second.Column);
        EXPECT_EQ(b._desiredScore(), 100 + c.gain);
        EXPECT_EQ(b._stepScore(), c.step);
        int frames = 1;  // the frame of the match counted one step already
        // The limit of 100 frames ends the loop if the counter never reaches the score.
        while (b._lblScore->Text() != std::to_string(100 + c.gain) && frames < 100) {
            Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, 19);
        EXPECT_LE(frames, 20);
    }
}

// Restart: the same level from the saved score, once the ending interstitial has answered.
TEST_F(FlowTest, RestartLoadsTheLevelAgainWhenTheInterstitialAnswers) {
    // Both answers are tried: an interstitial that is shown and has to close first, and none
    // ready, where the restart goes on at once.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "after an interstitial" : "without one");
        StartGame(7, 250);
        PassInterstitialTimeRule();
        admob.interstitialReady = shown;
        SetContent({"1 1 2 2", "3 3 4 4", "5 5 6 6", "7 7 8 8"});
        TapTile(0, 0);
        // Earns points in this attempt only, so that the check for 250 further down can tell
        // whether they were dropped.
        TapTile(0, 1);
        // The reference turns false once its object is destroyed, which tells the old board from
        // the new one.
        const Ref<GameManagerOffline> attempt = &Board();
        effects->sounds.clear();
        TapHud("TopRow/BtnRestart");
        EXPECT_EQ(effects->Sounds(AudiosName::SE_BUTTON), 1);
        if (shown) {
            EXPECT_TRUE(attempt) << "waits for the interstitial to close";
            EXPECT_EQ(AdsvertMachine::CloseInterAds.Count(), 1);
            ads->CloseInterstitialAds();
            Frames(1);
        }
        EXPECT_FALSE(attempt);
        // The restart has taken its callback off again. Left there, the next interstitial to close
        // would load the level once more.
        EXPECT_EQ(AdsvertMachine::CloseInterAds.Count(), 0);
        // The new board reads the level and score in its first frame, so they can be checked only
        // after it.
        Frames(1);
        EXPECT_EQ(Board()._currentLevel, 7);
        EXPECT_EQ(Board()._desiredScore(), 250) << "the points of the abandoned attempt are gone";
        // The next round starts a new app in the same fixture, so this one is shut down first.
        app->Finish();
        app.reset();
    }
}

TEST_F(FlowTest, TheGameOverRateControlOffersTheRatePromptUntilThePlayerRates) {
    StartGame(1);
    SetContent({"1 2 3 4", "5 6 7 8"});
    TapTile(0, 0);
    Board().SetTimeLeft(0);
    Frames(1);
    // Declining the offer to continue brings up the game-over content, where the rate control is.
    TapButton(Board()._continuePopup().Get(), "Panel/Decline");
    // Searches the scene on each call, so a closed prompt is found as null and no old pointer is
    // used.
    auto prompt = [] { return FindObjectOfType<RateUsController>(); };
    GameObject* gameOver = Ending()._gameOverContent.Get();

    TapButton(gameOver, "Panel/Rate");
    ASSERT_NE(prompt(), nullptr);
    TapButton(&prompt()->GetGameObject(), "Panel/Cancel");
    EXPECT_EQ(prompt(), nullptr);
    TapButton(gameOver, "Panel/Rate");
    ASSERT_NE(prompt(), nullptr) << "a cancel keeps the offer";
    TapButton(&prompt()->GetGameObject(), "Panel/Rate");
    EXPECT_FALSE(CommonDefine::ShouldRecommendRate());
    TapButton(gameOver, "Panel/Rate");
    EXPECT_EQ(prompt(), nullptr);
    // Every tap on the control logs the event, also the third, which no longer opens a prompt.
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "SingleEnding_Rate"), 3);
}

}  // namespace
}  // namespace pawpath::test

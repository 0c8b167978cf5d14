// Playing the board through the pointer: selection, pairs made while an earlier pair waits for
// its removal, the stuck check and the hint.
#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

#include "BoardSceneFixture.h"
#include "ads/AdsvertMachine.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"

namespace pawpath::test {
namespace {

using BoardPlayTest = BoardSceneTest;

TEST_F(BoardPlayTest, TouchesSelectDeselectAndPenaliseFailedPairs) {
    // The bottom-left cell is empty; the two 1s are walled in; 2 and 3 differ.
    GameManagerOffline& b = LayOut({"2 3 4 5", "6 1 7 8", "9 10 11 12", "13 14 1 15", ". 17 18 19"});
    const Vec3 outside = Tile(0, 0).GetTransform().Position() + Vec3{-3.0f, 3.0f, 0.0f};

    PressAt(outside);
    PressAt(Tile(4, 0).GetTransform().Position());
    EXPECT_TRUE(effects->sounds.empty());
    EXPECT_FALSE(b.ShouldUpdateTimer());
    EXPECT_FALSE(b._lastTileSelected);
    EXPECT_FLOAT_EQ(b._timeCount(), 100.0f);

    Press(0, 0);
    EXPECT_TRUE(Tile(0, 0).IsHightLight);
    EXPECT_EQ(b._lastTileSelected.Get(), &Tile(0, 0));
    EXPECT_TRUE(b.ShouldUpdateTimer());  // the first selection starts the clock
    EXPECT_EQ(effects->Sounds(AudiosName::SE_SELECT), 1);
    EXPECT_EQ(effects->vibrations, std::vector{EVibrationType::VibrateSuperLight_Peek});

    Press(0, 0);  // the pending tile again: deselected, free of charge
    EXPECT_FALSE(Tile(0, 0).IsHightLight);
    EXPECT_FALSE(b._lastTileSelected);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_DESELECT), 1);
    // The clock runs from the first selection: the four frames of the two presses, nothing more.
    constexpr float kSlack = 1e-4f;
    EXPECT_NEAR(b._timeCount(), 100.0f - 4 * kFrame, kSlack);

    const struct {
        const char* what;
        CellPos first, second;
        float timeLost;
        int shakes;
    } failures[] = {
        {"equal animals without a path", {1, 1}, {3, 2}, 1.0f, 1},
        {"different animals", {0, 1}, {0, 2}, 2.0f, 2},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        const float before = b._timeCount();
        effects->Clear();
        Press(f.first.Row, f.first.Column);
        Press(f.second.Row, f.second.Column);  // the shakes last longer than the press
        EXPECT_EQ(CameraShakes(), f.shakes);
        EXPECT_NEAR(b._timeCount(), before - f.timeLost - 4 * kFrame, kSlack);  // and two presses
        EXPECT_EQ(effects->Sounds(AudiosName::SE_OO), 1);
        EXPECT_FALSE(b._lastTileSelected);
        EXPECT_FALSE(Tile(f.first.Row, f.first.Column).IsHightLight);
        EXPECT_FALSE(Tile(f.second.Row, f.second.Column).IsHightLight);
        StepSeconds(0.2f);
    }
}

TEST_F(BoardPlayTest, SelectionMadeBeforeARemovalFollowsItsTileThroughTheSlide) {
    // Level 4 slides left. The 2 of the top row is selected while the 1s wait for their removal;
    // the slide carries it two cells left, and it must still pair with the other 2.
    GameManagerOffline& b = LayOut({"1 1 2 3", "2 3 4 4"}, 4);
    Press(0, 0);
    Press(0, 1);
    Press(0, 2);
    ASSERT_EQ(b.PendingClears(), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(ModelText(), "2 3 . .\n2 3 4 4\n");
    ASSERT_EQ(b._lastTileSelected.Get(), &Tile(0, 0));
    EXPECT_TRUE(Tile(0, 0).IsHightLight);
    EXPECT_FALSE(Tile(0, 2).IsHightLight);

    Press(1, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ModelText(), "3 . . .\n3 4 4 .\n");
    EXPECT_EQ(b._desiredScore(), 40);
    EXPECT_TRUE(FormsCompletePairs(b.BoardModel()));
    ExpectViewMatchesModel();
    for (AnimalTileOffline* t : b.RemainingTiles()) EXPECT_FALSE(t->IsHightLight);
}

TEST_F(BoardPlayTest, PairMadeBeforeAnEarlierRemovalIsRemovedWhereTheSlideTookIt) {
    // The 2s are matched while the 1s wait; the 1s' slide moves the waiting 2s two cells left.
    // Removing them where they stood before would wipe out the 3s that slid into their place.
    GameManagerOffline& b = LayOut({"1 1 2 2 3 3", "4 4 5 5 6 6"}, 4);
    Press(0, 0);
    Press(0, 1);
    Press(0, 2);
    Press(0, 3);
    ASSERT_EQ(b.PendingClears(), 2);
    StepSeconds(0.4f);
    EXPECT_EQ(ModelText(), "3 3 . . . .\n4 4 5 5 6 6\n");
    EXPECT_EQ(ShownText(), "3 3 . . . .\n4 4 5 5 6 6\n");
    EXPECT_TRUE(FormsCompletePairs(b.BoardModel()));
    ExpectViewMatchesModel();
    for (AnimalTileOffline* t : b.RemainingTiles()) EXPECT_FALSE(t->IsHightLight);
}

TEST_F(BoardPlayTest, StuckBoardIsReshuffledUntilAPairConnects) {
    // Both pairs diagonal on a full 2 x 2 board: nothing connects.
    GameManagerOffline& b = LayOut({"1 2", "2 1"});
    b.CheckStuckThenShuffle(true);
    EXPECT_FALSE(isGameGetStuck(b.BoardModel()));
    const int passes = effects->Sounds(AudiosName::SE_SHUFFLE);
    EXPECT_GE(passes, 1);
    EXPECT_EQ(std::count(effects->vibrations.begin(), effects->vibrations.end(), EVibrationType::VibrateLight_Pop),
              passes);
    EXPECT_TRUE(FormsCompletePairs(b.BoardModel()));
    ExpectViewMatchesModel();
}

TEST_F(BoardPlayTest, BoardThatCannotFormPairsIsReportedNotLoopedOn) {
    GameManagerOffline& b = LayOut({"1 2"});
    b.CheckStuckThenShuffle(true);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_SHUFFLE), 0);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
    EXPECT_EQ(ModelText(), "1 2\n");
}

TEST_F(BoardPlayTest, HintFromTheStockBlinksThePairFoundFirstUntilTouched) {
    GameManagerOffline& b = LayOut({"1 2 3", "3 2 1"});
    CommonDefine::SetTotalHints(3);
    Press(0, 0);
    effects->Clear();

    b.HintTouched();
    EXPECT_EQ(CommonDefine::GetTotalHints(), 2);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_BUTTON), 1);
    EXPECT_EQ(effects->events, std::vector<std::string>{"SingleGame_ShowHint"});
    EXPECT_FALSE(b._lastTileSelected);
    EXPECT_FALSE(Tile(0, 0).IsHightLight);

    AnimalTileOffline& hinted = Tile(1, 1);
    GameObject& border = *hinted._spriteBorder;
    EXPECT_EQ(Tweens::CountOf(border), 2);  // the blink and the pulse
    EXPECT_EQ(Tweens::CountOf(*Tile(0, 1)._spriteBorder), 2);
    EXPECT_EQ(Tweens::CountOf(*Tile(0, 2)._spriteBorder), 0);
    EXPECT_TRUE(border.ActiveSelf());
    StepSeconds(0.45f);
    EXPECT_FALSE(border.ActiveSelf());
    EXPECT_GT(hinted.GetTransform().LocalScale().x, hinted._BaseScale);
    StepSeconds(0.35f);
    EXPECT_TRUE(border.ActiveSelf());

    hinted.SetHightLight(false);
    EXPECT_EQ(Tweens::CountOf(border), 0);
    EXPECT_FALSE(border.ActiveSelf());
    EXPECT_EQ(hinted.GetTransform().LocalScale(), Vec3(hinted._BaseScale, hinted._BaseScale, hinted._BaseScale));
}

// Without a video the player is told why, by the network state; the board goes on as it was.
TEST_F(BoardPlayTest, HintWithAnEmptyStockAndNoVideoSpendsNothingShowsNothingAndSaysWhy) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        GameManagerOffline& b = LayOut({"1 2 3", "3 2 1"});
        effects->online = online;
        b.HintTouched();
        EXPECT_EQ(CommonDefine::GetTotalHints(), 0);
        for (AnimalTileOffline* t : b.RemainingTiles()) EXPECT_FALSE(t->IsHintRunning());
        EXPECT_THAT(effects->messages, ::testing::ElementsAre(online ? "Sorry / Video unavaible!"
                                                                     : "Error / Please check your internet connections"));
        EXPECT_TRUE(b._canTouch());
        NewScene();
    }
}

// The mediator's answer is the seam's: a replaced answer reaches the board, and nothing waits on
// the mediator's own event.
TEST_F(BoardPlayTest, AVideoAnswerFromTheSeamReachesTheBoard) {
    class AnsweringEffects : public RecordedEffects {
    public:
        bool IsRewardVideoAvailable() override { return true; }
        bool ShowRewardVideo() override { return true; }
        void AwaitVideoAnswer(GameManagerOffline& board, VideoAnswer handler) override {
            waiting.emplace_back(&board, handler);
        }
        void DropVideoAnswer(GameManagerOffline& board, VideoAnswer handler) override {
            std::erase(waiting, std::pair{&board, handler});
        }
        bool AwaitsVideoAnswer(GameManagerOffline& board, VideoAnswer handler) override {
            return std::ranges::count(waiting, std::pair{&board, handler}) > 0;
        }
        void Answer(bool watched) {
            for (auto [board, handler] : std::vector(waiting)) (board->*handler)(watched);
        }
        std::vector<std::pair<GameManagerOffline*, VideoAnswer>> waiting;
    };
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        auto answering = std::make_shared<AnsweringEffects>();
        effects = answering;
        GameManagerOffline& b = LayOut({"1 2 3", "3 2 1"});
        answering->SetHints(0);  // an empty stock: the hint asks for a video
        b.HintTouched();
        ASSERT_EQ(answering->waiting.size(), 1u);
        EXPECT_EQ(AdsvertMachine::OnRewardvideoCallback.Count(), 0);
        EXPECT_FALSE(b._canTouch()) << "the board waits for the video";
        answering->Answer(watched);
        EXPECT_TRUE(answering->waiting.empty()) << "the handler took itself off";
        EXPECT_TRUE(b._canTouch());
        EXPECT_EQ(CommonDefine::GetTotalHints(), watched ? 2 : 0);
        int hinted = 0;
        for (AnimalTileOffline* t : b.RemainingTiles()) hinted += t->IsHintRunning() ? 1 : 0;
        EXPECT_EQ(hinted, watched ? 2 : 0);
        NewScene();
    }
}

}  // namespace
}  // namespace pawpath::test

// The battle scene played headless through its touches: the turn bar, whose turn it is, the
// clock and the totals, the faults of touches out of turn, the background, and the end.
#include <cmath>

#include "BattleFixture.h"
#include "core/CommonDefine.h"

namespace pawpath::test {
namespace {

// Just over one frame at 60 frames a second (about 0.0167 s), so a clock may be off by one frame
// but not by two.
constexpr float kTolerance = 0.02f;

TEST_F(BattleTest, TheBarShowsWhoseTurnItIsAndWhatIsLeftOfIt) {
    StartBattle();
    GameManager& battle = Battle();
    GameProcessManager& bar = *battle._processManager;
    EXPECT_TRUE(battle._IsGameReady);
    EXPECT_TRUE(battle._canTouch);
    EXPECT_FALSE(battle.BotTurn);
    EXPECT_FALSE(battle.ShouldPraticeWithBot) << "a given opponent is no practice";
    EXPECT_EQ(bar._lblText->Text(), "Your turn");
    EXPECT_EQ(bar._spriteProcess->SpriteName(), "Process_bar");
    EXPECT_EQ(battle._lblOpponentName->Text(), "Rival");

    Seconds(5.0f);
    EXPECT_NEAR(battle._currentTime, 5.0f, kTolerance);
    // 5 s of a 20 s turn are gone: 15 / 20 = 0.75.
    EXPECT_NEAR(bar.GetCurrentValue(), 0.75f, 0.002f);
    PlayPair();
    EXPECT_FALSE(battle._canTouch) << "the turn changes";
    // Tapping takes frames as well, so the total is a little over 5 s; 0.05 leaves room for about
    // three of them.
    EXPECT_NEAR(battle._totalYourTime, 5.0f, 0.05f);

    // Set before the change ends, or the rival would move as its turn begins and the bar would no
    // longer show a fresh turn.
    rival->playAtOnce = false;
    FinishChange();
    EXPECT_TRUE(battle.BotTurn);
    EXPECT_FALSE(battle._canTouch);
    EXPECT_EQ(bar._lblText->Text(), "Rival");
    EXPECT_EQ(bar._spriteProcess->SpriteName(), "Process_bar_grayscale");
    EXPECT_NEAR(bar.GetCurrentValue(), 1.0f, 0.01f) << "a new turn fills the bar";
}

TEST_F(BattleTest, ATurnThatRunsOutCountsTwentySecondsAndPasses) {
    StartBattle();
    rival->playAtOnce = false;
    Seconds(20.0f);
    // A turn that runs out has to add 20 s to float precision, however the frame times sum up.
    EXPECT_FLOAT_EQ(Battle()._totalYourTime, 20.0f);
    // The mover switches as the turn ends, before the change has run out.
    EXPECT_EQ(Turns().Mover(), BattleSide::Opponent);
    FinishChange();
    EXPECT_TRUE(Battle().BotTurn);
    // About 0.05 s of this turn already passed in FinishChange, so the turn ends before these 20 s
    // do; the surplus must not reach the total.
    Seconds(20.0f);
    EXPECT_FLOAT_EQ(Battle()._totalOpponentTime, 20.0f);
    FinishChange();
    EXPECT_TRUE(Battle()._canTouch);
    EXPECT_EQ(Turns().Turn(), 3);
}

TEST_F(BattleTest, AMismatchCostsASecondOfTheTurnAndKeepsTheBoard) {
    StartBattle();
    const pawpath::Board before = Battle().Match()->GetBoard();
    const TilePair pair = DifferentAnimals();
    Seconds(2.0f);
    TapCell(pair.first);
    TapCell(pair.second);
    EXPECT_EQ(Battle().Match()->GetBoard(), before);
    // 20 s less the 2 s waited, about two frames of tapping and the 1 s penalty leaves about 16.97
    // s.
    EXPECT_NEAR(Turns().TurnTimeLeft(), 20.0f - 2.0f - 2.0f / 60 - 1.0f, kTolerance);
    EXPECT_TRUE(Battle()._canTouch) << "still the player's turn";
    EXPECT_EQ(Battle().Selected().Get(), nullptr);
    EXPECT_FALSE(Battle().TileAt(pair.first)->IsHightLight);
}

// Touches in the opponent's turn, in the change between turns and after the end change nothing.
TEST_F(BattleTest, TouchesOutOfTurnDoNothing) {
    StartBattle();
    rival->playAtOnce = false;
    PlayPair();
    const pawpath::Board afterYourPair = Battle().Match()->GetBoard();
    // ConnectablePair picks a pair the rules would accept, so an unchanged board proves that the
    // touches were refused, not that they missed a match.
    PlayPair();  // during the change
    EXPECT_EQ(Battle().Match()->GetBoard(), afterYourPair);
    EXPECT_EQ(Battle().Selected().Get(), nullptr);

    FinishChange();
    ASSERT_TRUE(Battle().BotTurn);
    PlayPair();  // during the opponent's turn
    EXPECT_EQ(Battle().Match()->GetBoard(), afterYourPair);
    EXPECT_EQ(Battle().Selected().Get(), nullptr);
    for (const auto& row : {0, 1}) {
        for (int c = 0; c < 4; ++c) {
            if (AnimalTile* t = Battle().TileAt({row, c})) {
                EXPECT_FALSE(t->IsHightLight);
            }
        }
    }

    rival->playAtOnce = true;
    PlayToEnd();
    const int ended = CommonDefine::GetGameEndTimes();
    // After the end the board is empty; a touch on its last cells still does nothing.
    TapCell({0, 0});
    TapCell({1, 3});
    Seconds(1.0f);
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), ended);
    EXPECT_TRUE(Battle().IsGameEnd);
    EXPECT_FALSE(Battle()._canTouch);
}

// The frame in which the turn runs out also brings the touch that clears a pair: the input comes
// first, so the pair counts with the time used and the turn passes once.
TEST_F(BattleTest, ATimeOutInTheFrameOfAMatchCountsTheTurnOnce) {
    StartBattle();
    rival->playAtOnce = false;
    const TilePair pair = ConnectablePair();
    TapCell(pair.first);
    // A turn is 20 * 60 = 1200 frames, of which 1197 run here on top of those the first tap took.
    // The division may land just under 1200, so it is rounded before the cast could cut off a
    // frame.
    Frames(static_cast<int>(std::lround(20.0f / kFrame)) - 3);  // the next frame ends the turn
    ASSERT_TRUE(Battle()._canTouch);
    TapCell(pair.second);
    EXPECT_EQ(Turns().PairsCleared(BattleSide::You), 1);
    // Less than 20 s shows that the pair ended the turn; a time-out would have added the full 20.
    EXPECT_LT(Battle()._totalYourTime, 20.0f);
    EXPECT_GT(Battle()._totalYourTime, 19.9f);
    FinishChange();
    // A time-out counted after the pair would have passed the turn again, to 3.
    EXPECT_EQ(Turns().Turn(), 2);
    EXPECT_EQ(Turns().Mover(), BattleSide::Opponent);
    EXPECT_FLOAT_EQ(Battle()._totalOpponentTime, 0.0f);
}

TEST_F(BattleTest, GoingToTheBackgroundMidTurnResumesItWithTheSameTimeLeft) {
    StartBattle();
    Seconds(3.0f);
    const float left = Turns().TurnTimeLeft();
    app->GetEngine().SetApplicationPaused(true);
    EXPECT_TRUE(Battle().Paused());
    EXPECT_TRUE(Battle()._lastEnterBgDateTime.has_value());
    EXPECT_FALSE(Battle()._canTouch);
    // Frames and the wall clock are moved separately: the frames would drain a running turn, and
    // the 30 s on the clock are the absence the log line reports.
    Seconds(30.0f);
    clock.Advance(30.0);
    PlayPair();  // a touch while away does nothing
    EXPECT_FLOAT_EQ(Turns().TurnTimeLeft(), left);
    EXPECT_EQ(Turns().PairsCleared(BattleSide::You), 0);

    app->GetEngine().SetApplicationPaused(false);
    EXPECT_TRUE(Battle()._canTouch);
    EXPECT_FLOAT_EQ(Turns().TurnTimeLeft(), left);
    Seconds(1.0f);
    EXPECT_NEAR(Turns().TurnTimeLeft(), left - 1.0f, kTolerance);
    EXPECT_TRUE(log.Contains("Battle resumed after 30.0 s away; the turn goes on where it stood"));
}

// The practice bot's turns too: away, its thinking stands still.
TEST_F(BattleTest, GoingToTheBackgroundInTheBotsTurnStopsItsClockAndItsThinking) {
    // Must be set before StartBattle, since BeforeFirstFrame reads it; rival stays null in this
    // battle.
    practiceBot = true;
    StartBattle();
    EXPECT_TRUE(Battle().ShouldPraticeWithBot);
    PlayPair();
    FinishChange();
    ASSERT_TRUE(Battle().BotTurn);
    const pawpath::Board board = Battle().Match()->GetBoard();
    const float used = Turns().TurnTimeUsed();
    app->GetEngine().SetApplicationPaused(true);
    // Longer than a whole turn, so a clock still running would have ended the turn by now.
    Seconds(30.0f);
    EXPECT_EQ(Battle().Match()->GetBoard(), board);
    EXPECT_FLOAT_EQ(Turns().TurnTimeUsed(), used);
    app->GetEngine().SetApplicationPaused(false);
    EXPECT_TRUE(Battle().BotTurn);
}

TEST_F(BattleTest, TheEndShowsOneResultWithBothTotalsAndCountsTheRecord) {
    StartBattle();
    PlayToEnd();
    GameManager& battle = Battle();
    EndingManger& ending = *battle._endingManager;
    ASSERT_TRUE(Shown(ending._content.Get()));
    const bool won = battle.YouWon().value();
    // The side with the smaller total wins. The winner depends on the times played, so the checks
    // below follow won instead of expecting one outcome.
    EXPECT_EQ(won, battle._totalYourTime < battle._totalOpponentTime);
    EXPECT_EQ(ending._lblTitle->Text(), won ? "You Win!" : "You Lose!");
    EXPECT_EQ(CommonDefine::GetWinTimes() + CommonDefine::GetLoseTimes(), 1);
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), 1);
    EXPECT_EQ(ending._lblContent->Text(),
              EndingManger::ResultText(battle._totalYourTime, battle._totalOpponentTime, won ? 1 : 0, won ? 0 : 1,
                                       won ? 1 : 0, won ? 0 : 1));
    // The screen as the battle ended, taken once.
    EXPECT_FALSE(ending._ShouldTakeThumnail);
    ASSERT_NE(ending._texttureThumnail->texture, nullptr);
    EXPECT_EQ(ending._texttureThumnail->texture->Width(), screenWidth);
    const auto* thumbnail = ending._texttureThumnail->texture.get();
    ending.TakeThumnail();
    EXPECT_EQ(ending._texttureThumnail->texture.get(), thumbnail);

    Seconds(2.0f);
    const std::vector<std::string> events = GameEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), won ? "Ending_UpdateResult_Win" : "Ending_UpdateResult_Lose"), 1);
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), 1) << "one result per battle";
}

TEST_F(BattleTest, NeitherClockRunsBeforeTheCountdownEndsAndTheRulesCardShowsOnlyOnce) {
    // Both flags have to be set before StartBattle: PrepareBattle turns showRules into the stored
    // memory of the card, and StartBattle would otherwise run the countdown out.
    showRules = true;
    keepCountdown = true;
    StartBattle();
    GameManager& battle = Battle();
    ASSERT_TRUE(Shown(battle._rulesCard.Get()));
    // A practice battle waits for the card.
    Seconds(10.0f);
    EXPECT_TRUE(battle.CountingDown());
    EXPECT_FALSE(battle._canTouch);
    EXPECT_EQ(Turns().TurnTimeUsed(), 0.0f);
    TapCell(ConnectablePair().first);
    EXPECT_EQ(battle.Selected().Get(), nullptr) << "no touch counts before the first turn";
    TapButton(battle._rulesCard.Get(), "BtnRulesOk");
    EXPECT_TRUE(CommonDefine::GetBattleRulesSeen());
    Seconds(1.5f);
    // The countdown takes 3 s and its label rounds up: 1.5 s are left, which reads as 2.
    EXPECT_EQ(battle._lblCountdown->Text(), "2");
    EXPECT_EQ(Turns().TurnTimeUsed(), 0.0f);
    // 1.5 + 1.6 = 3.1 s passes the end of the countdown by about 0.1 s, which is what the first
    // turn has used.
    Seconds(1.6f);
    EXPECT_FALSE(battle.CountingDown());
    EXPECT_TRUE(battle._canTouch);
    EXPECT_LT(Turns().TurnTimeUsed(), 0.2f) << "the first turn's clock starts with the turn";
    EXPECT_EQ(battle._totalOpponentTime, 0.0f);

    // The last five seconds warn, once a second.
    Seconds(14.6f);
    // About 14.7 s are used, so 5.3 s are left: shown rounded up as 6, and still outside the last
    // five. One more second leaves 4.3.
    EXPECT_FALSE(battle._processManager->Warning());
    EXPECT_EQ(battle._processManager->_lblSeconds->Text(), "6");
    Seconds(1.0f);
    EXPECT_TRUE(battle._processManager->Warning());

    // A battle after the first, as the store remembers it, has no card.
    showRules = false;
    // Reload runs BeforeFirstFrame again, which writes the card's memory from showRules; left
    // true, it would bring the card back.
    Reload(false);
    Frames(2);
    EXPECT_FALSE(Shown(Battle()._rulesCard.Get()));
}

TEST_F(BattleTest, LastRecordingPlaysTheBattleBackMoveByMoveAndCanBeLeftAtAnyMoment) {
    StartBattle(7);
    // The mismatch leaves the board as it was, so the second call finds the same pair and the two
    // taps belong together.
    TapCell(DifferentAnimals().first);  // a mismatch is in the recording too
    TapCell(DifferentAnimals().second);
    PlayToEnd();
    GameManager& battle = Battle();
    EndingManger& ending = *battle._endingManager;
    ASSERT_TRUE(Shown(ending._content.Get()));
    const auto& recording = battle.Match()->Recording();
    ASSERT_GT(recording.size(), 3u);
    EXPECT_EQ(recording.front().verdict, MoveVerdict::Mismatch);
    // A cleared tile can still be there as an inactive object, so the count takes active ones
    // only.
    const auto shownTiles = [&] {
        int shown = 0;
        for (int r = 0; r < battle.Match()->GetBoard().Rows(); ++r)
            for (int c = 0; c < battle.Match()->GetBoard().Cols(); ++c)
                if (AnimalTile* tile = battle.TileAt({r, c}); tile && tile->GetGameObject().ActiveSelf()) ++shown;
        return shown;
    };
    EXPECT_EQ(shownTiles(), 0);

    // Leaving early comes first, so the second round also shows that a broken-off replay starts
    // again from the full board.
    for (const bool leaveEarly : {true, false}) {
        SCOPED_TRACE(leaveEarly ? "left after two moves" : "played to its end");
        TapButton(ending._content.Get(), "Recording");
        ASSERT_TRUE(battle.Replaying());
        EXPECT_FALSE(Shown(ending._content.Get()));
        const int full = battle.Match()->GetBoard().Rows() * battle.Match()->GetBoard().Cols();
        EXPECT_EQ(shownTiles(), full) << "the board as it was dealt";
        // The mismatch, then the first pair: two tiles fewer.
        Seconds(2 * GameManager::kReplayStepSeconds + 0.3f);
        EXPECT_EQ(shownTiles(), full - 2);
        if (leaveEarly) {
            TapButton(battle._replayPanel.Get(), "BtnCloseReplay");
        } else {
            // Time for the whole recording on top of the two steps already shown, so the replay
            // has run out and closed without a tap.
            Seconds(GameManager::kReplayStepSeconds * static_cast<float>(recording.size()) + 1.0f);
        }
        EXPECT_FALSE(battle.Replaying());
        EXPECT_TRUE(Shown(ending._content.Get()));
        EXPECT_FALSE(Shown(battle._replayPanel.Get()));
        EXPECT_EQ(shownTiles(), 0) << "the cleared board again";
    }
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), 1) << "a replay counts no battle";
}

}  // namespace
}  // namespace pawpath::test

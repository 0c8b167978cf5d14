// The battle scene against an opponent on another device, without a network: an opponent that
// plays in real time, comes when told, and stops the battle when told, as the friend through the
// relay does. What the scene does with it: the waiting panel and its cancel control, leaving by
// staying in the background, and the two ways a battle stops early (the friend left; the link
// broke).
#include <gmock/gmock.h>

#include "BattleFixture.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"

namespace pawpath::test {
namespace {

class RemoteOpponent : public ScriptedOpponent {
public:
    bool RealTime() const override { return true; }
    bool SetupReady() const override { return ready; }
    std::string WaitingText() const override { return "Waiting for your friend"; }
    std::optional<Stop> TakeStop() override {
        std::optional<Stop> s = stop;
        stop.reset();
        return s;
    }
    void OnYouLeave(bool background) override { left->push_back(background); }

    bool ready = true;
    std::optional<Stop> stop;
    // Each OnYouLeave, true when for staying in the background; kept by the test, since the
    // opponent goes with its scene.
    std::vector<bool>* left = nullptr;
};

class FriendFlowTest : public BattleTest {
protected:
    void BeforeFirstFrame() override {
        CommonDefine::SetBattleRulesSeen(true);
        auto opponent = std::make_unique<RemoteOpponent>();
        remote = opponent.get();
        rival = remote;
        remote->ready = readyAtStart;
        remote->left = &left;
        Battle().SetOpponent(std::move(opponent));
    }
    std::string MessageText() {
        auto* box = FindObjectOfType<MessageBox>();
        return box && box->textLabel ? box->textLabel->Text() : std::string();
    }
    void CloseMessage() {
        auto* box = FindObjectOfType<MessageBox>();
        ASSERT_NE(box, nullptr);
        box->Close();
        Frames(2);
    }

    bool readyAtStart = true;
    RemoteOpponent* remote = nullptr;
    std::vector<bool> left;
};

TEST_F(FriendFlowTest, TheWaitingPanelStaysUntilTheFriendComesThenTheBattleStarts) {
    readyAtStart = false;
    StartBattle();
    GameManager& battle = Battle();
    Seconds(3.0f);
    EXPECT_TRUE(Shown(battle._waitingPanel.Get()));
    EXPECT_EQ(battle._lblWaiting->Text(), "Waiting for your friend");
    EXPECT_EQ(battle.Match(), nullptr);
    EXPECT_FALSE(battle._canTouch);

    remote->ready = true;
    Frames(1);
    EXPECT_FALSE(Shown(battle._waitingPanel.Get()));
    ASSERT_NE(battle.Match(), nullptr);
    // Both see the board for the countdown; then the first turn is this side's.
    EXPECT_TRUE(battle.CountingDown());
    EXPECT_FALSE(battle._canTouch);
    SkipCountdown();
    EXPECT_TRUE(battle._canTouch);
}

TEST_F(FriendFlowTest, CancelWhileWaitingLeavesTheRoomAndGoesBackToTheTitle) {
    readyAtStart = false;
    StartBattle();
    TapHud("Waiting/Screen/BtnCancelWaiting");
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    EXPECT_THAT(left, ::testing::ElementsAre(false));
}

// A friend battle runs on in the background (the friend's clock does); past the grace period the
// player gives the battle up, whether frames ran meanwhile or the app comes back only later.
TEST_F(FriendFlowTest, TheBackgroundPastTheGraceGivesTheBattleUpAndCountsTheLoss) {
    struct Case {
        const char* what;
        double away;
        bool framesWhileAway;
        bool gaveUp;
    };
    for (const Case& c : {Case{"a short absence", 5.0, false, false},
                          Case{"back after too long", 11.0, false, true},
                          Case{"still away too long, frames running", 11.0, true, true}}) {
        SCOPED_TRACE(c.what);
        remote = nullptr;
        left.clear();
        if (!app) StartBattle(); else Reload(false);
        ASSERT_NE(remote, nullptr);
        const int losses = CommonDefine::GetLoseTimes();
        rival->playAtOnce = false;
        Seconds(2.0f);
        const float used = Turns().TurnTimeUsed();
        app->GetEngine().SetApplicationPaused(true);
        EXPECT_FALSE(Battle().Paused()) << "the friend's battle is not paused";
        Seconds(1.0f);
        EXPECT_GT(Turns().TurnTimeUsed(), used) << "the turn clock runs on";
        clock.Advance(c.away);
        if (c.framesWhileAway) {
            Frames(1);
            EXPECT_TRUE(Battle().IsGameEnd) << "given up while still away";
        }
        app->GetEngine().SetApplicationPaused(false);
        Frames(1);
        EXPECT_EQ(Battle().IsGameEnd, c.gaveUp);
        if (c.gaveUp) {
            EXPECT_THAT(left, ::testing::ElementsAre(true));
            EXPECT_EQ(Battle().YouWon(), std::optional<bool>(false));
            EXPECT_EQ(CommonDefine::GetLoseTimes(), losses + 1);
            EXPECT_EQ(MessageText(), "You were away too long, so your friend wins this battle.");
            CloseMessage();
        } else {
            EXPECT_TRUE(left.empty());
            EXPECT_TRUE(Battle()._canTouch);
        }
    }
}

TEST_F(FriendFlowTest, AFriendWhoLeftGivesTheWinByForfeitAndItCounts) {
    StartBattle();
    PlayPair();
    FinishChange();
    remote->stop = BattleOpponent::Stop{"Your friend left the battle.", true};
    Frames(1);
    GameManager& battle = Battle();
    EXPECT_TRUE(battle.IsGameEnd);
    EXPECT_TRUE(battle.IsPlayerLeftRoom);
    EXPECT_EQ(battle.YouWon(), std::optional<bool>(true));
    EXPECT_EQ(CommonDefine::GetWinTimes(), 1);
    EXPECT_EQ(CommonDefine::GetLoseTimes(), 0);
    EXPECT_EQ(battle._endingManager->_lblTitle->Text(), "You Win!");
    EXPECT_EQ(MessageText(), "Your friend left the battle.");
}

// The friend joined, then left before the battle was set up: no battle was played, so there is no
// win to count and no battle to read totals from.
TEST_F(FriendFlowTest, AFriendWhoLeavesBeforeTheStartCountsNothingAndReturnsToTheTitle) {
    readyAtStart = false;
    StartBattle();
    Seconds(1.0f);
    ASSERT_EQ(Battle().Match(), nullptr);
    remote->stop = BattleOpponent::Stop{"Your friend left the battle.", true};
    Frames(1);
    GameManager& battle = Battle();
    EXPECT_TRUE(battle.IsGameEnd);
    EXPECT_TRUE(battle.Stopped());
    EXPECT_EQ(battle.YouWon(), std::nullopt);
    EXPECT_FALSE(Shown(battle._waitingPanel.Get()));
    EXPECT_FALSE(Shown(battle._endingManager->_content.Get())) << "no result without a battle";
    EXPECT_EQ(CommonDefine::GetWinTimes() + CommonDefine::GetLoseTimes() + CommonDefine::GetGameEndTimes(), 0);
    EXPECT_EQ(MessageText(), "Your friend left the battle.");
    CloseMessage();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
}

TEST_F(FriendFlowTest, ALostLinkStopsTheBattleKeepsTheProgressAndReturnsToTheTitle) {
    StartBattle(7);
    PlayPair();
    remote->stop = BattleOpponent::Stop{"Connection lost: the connection to the relay was lost.", false};
    Frames(1);
    GameManager& battle = Battle();
    EXPECT_TRUE(battle.Stopped());
    EXPECT_FALSE(battle.YouWon().has_value() && battle.IsPlayerLeftRoom);
    EXPECT_EQ(CommonDefine::GetWinTimes() + CommonDefine::GetLoseTimes(), 0) << "nothing to count";
    EXPECT_EQ(MessageText(), "Connection lost: the connection to the relay was lost.");
    CloseMessage();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    EXPECT_EQ(CommonDefine::CurrentLevel(), 7);
}

}  // namespace
}  // namespace pawpath::test

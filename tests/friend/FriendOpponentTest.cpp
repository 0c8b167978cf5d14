// Two friend opponents, one per side, through a relay on 127.0.0.1, each beside its own copy of
// the battle, as two games hold them; the test plays the part of both battle controllers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "battle/FriendOpponent.h"
#include "battle/rules/BattleMatch.h"
#include "board/rules/PairSearch.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "relay/RelayServer.h"

namespace pawpath {
namespace {

using namespace std::chrono_literals;

// Level 20 lands on the 6 by 6 row, so a board of that size on b cannot come from the 2 by 2 that
// Begin proposes.
GridData Levels() {
    GridData table;
    table.Data = {{10, 4, 4, 1.0f, 100}, {100, 6, 6, 1.0f, 100}};
    return table;
}

class RelayOnThread {
public:
    RelayOnThread() {
        relay::RelayConfig config;
        // Port 0 lets the system pick a free port, so tests running at once do not collide;
        // Address() has to ask the server for the real one.
        config.port = 0;
        std::string error;
        server_ = relay::RelayServer::Open(config, nullptr, &error);
        EXPECT_TRUE(server_) << error;
        thread_ = std::thread([this] { server_->Run(stop_); });
    }
    ~RelayOnThread() {
        // The flag goes up before the join, which would otherwise wait on a Run that nobody has
        // told to stop. The join itself is needed because destroying a joinable std::thread ends
        // the program.
        stop_ = true;
        thread_.join();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(server_->Port()); }

private:
    std::unique_ptr<relay::RelayServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One side: its opponent object and, once set up, its own battle.
struct Side {
    std::unique_ptr<FriendOpponent> friendOpponent;
    std::optional<BattleMatch> match;
    std::optional<BattleOpponent::Stop> stop;

    // One game frame: the opponent first, then the battle clock. It does nothing before the
    // opponent exists, which lets RunUntil step both sides while SetUp has only made a.
    void Frame(float dt) {
        if (!friendOpponent) return;
        friendOpponent->Update(dt);
        if (!stop) stop = friendOpponent->TakeStop();
        if (match) match->Advance(dt);
    }
    // Call it only after SetupReady(). The proposed seed differs by level (a offers 0x12345678A4
    // for 20, b 0x1234567893 for 3), so equal seeds afterwards prove that one side's setup won.
    void Begin(int level) {
        BattleSetup proposed;
        proposed.seed = 0x1234567890ull + static_cast<unsigned>(level);
        proposed.level = level;
        proposed.rows = 2;  // the agreed setup takes the level table's rows
        proposed.cols = 2;
        match.emplace(friendOpponent->AgreeSetup(proposed));
        friendOpponent->OnBattleStart(*match);
    }
};

class FriendOpponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // a joins first and is the master; b's level does not count.
        a.friendOpponent = std::make_unique<FriendOpponent>("cats", relay.Address(), Levels());
        ASSERT_TRUE(RunUntil([&] { return a.friendOpponent->WaitingText().find("Waiting") == 0; }));
        b.friendOpponent = std::make_unique<FriendOpponent>("cats", relay.Address(), Levels());
        ASSERT_TRUE(RunUntil([&] { return a.friendOpponent->SetupReady(); }));
        a.Begin(20);
        // b becomes ready only after a.Begin, because its setup comes from the master; waiting for
        // b first would use up the 8 seconds.
        ASSERT_TRUE(RunUntil([&] { return b.friendOpponent->SetupReady(); }));
        b.Begin(3);
    }
    // Steps both games, then asks done, until it says yes or the real time is up. Battle time
    // moves by dt a round whatever the clock says: with the 2 ms sleep, 8 seconds allow at most
    // 4000 rounds, or 40 s of battle. done may take things out of a queue, since no call follows
    // the one that returns true.
    template <class F>
    bool RunUntil(F done, double seconds = 8.0, float dt = 0.01f) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            a.Frame(dt);
            b.Frame(dt);
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Declared before the sides so that it is destroyed after them: members go in reverse order,
    // and the opponents close while the relay still runs.
    RelayOnThread relay;
    Side a, b;
};

TEST_F(FriendOpponentTest, BothSidesDealTheMastersBoardAndPlayTheSameMoves) {
    EXPECT_TRUE(a.friendOpponent->MasterClient());
    EXPECT_FALSE(b.friendOpponent->MasterClient());
    EXPECT_EQ(a.match->Setup().seed, b.match->Setup().seed);
    EXPECT_EQ(b.match->Setup().level, 20);
    EXPECT_EQ(b.match->GetBoard().Rows(), 6);
    EXPECT_EQ(a.match->Turns().Mover(), BattleSide::You);
    EXPECT_EQ(b.match->Turns().Mover(), BattleSide::Opponent);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(a.match->GetBoard().At({row, col}).AnimalIndex, b.match->GetBoard().At({row, col}).AnimalIndex);

    // a clears a pair after 1.5 s of its turn; b plays it with a's time.
    for (int i = 0; i < 150; ++i) a.match->Advance(0.01f);
    const TilePair pair = *PossiblePair(a.match->GetBoard());
    const BattleMove move{pair, 1};
    ASSERT_EQ(a.match->Apply(BattleSide::You, move).verdict, MoveVerdict::Cleared);
    a.friendOpponent->OnYourMove(move);
    std::optional<BattleMove> arrived;
    // The assignment keeps the move NextMove hands out; the loop ends on that call, so no later
    // empty answer overwrites it.
    ASSERT_TRUE(RunUntil([&] { return (arrived = b.friendOpponent->NextMove(*b.match, 0.01f)).has_value(); }));
    EXPECT_EQ(arrived->cells, pair);
    ASSERT_EQ(b.match->Apply(BattleSide::Opponent, *arrived).verdict, MoveVerdict::Cleared);
    // b's own clock ran on during the wait, so exact equality holds only if b charges the time
    // that a sent.
    EXPECT_EQ(b.match->Turns().Total(BattleSide::Opponent), a.match->Turns().Total(BattleSide::You));
    EXPECT_GE(a.match->Turns().Total(BattleSide::You), 1.5f);

    // Chat icons go both ways.
    a.friendOpponent->OnYourChat(3);
    b.friendOpponent->OnYourChat(1);
    std::optional<int> toB, toA;
    ASSERT_TRUE(RunUntil([&] {
        // Each side is asked only until its icon is in, so a later empty answer cannot wipe it.
        if (!toB) toB = b.friendOpponent->NextChat(0.01f);
        if (!toA) toA = a.friendOpponent->NextChat(0.01f);
        return toA && toB;
    }));
    EXPECT_EQ(*toB, 3);
    EXPECT_EQ(*toA, 1);
}

TEST_F(FriendOpponentTest, YourMismatchStaysOnYourSide) {
    // Two tiles that do not connect cost a's turn time but are not a move for b.
    const Board& board = a.match->GetBoard();
    const CellPos first{0, 0};
    // The loop settles on the last column of row 0 whose animal differs from the corner. If the
    // whole row matched, {0, 1} would stay and the Mismatch check below would fail the test.
    CellPos second{0, 1};
    for (int col = 1; col < board.Cols(); ++col)
        if (board.At({0, col}).AnimalIndex != board.At(first).AnimalIndex) second = {0, col};
    const BattleMove miss{{first, second}, 1};
    ASSERT_EQ(a.match->Apply(BattleSide::You, miss).verdict, MoveVerdict::Mismatch);
    a.friendOpponent->OnYourMove(miss);
    ASSERT_FALSE(RunUntil([&] { return b.friendOpponent->NextMove(*b.match, 0.01f).has_value(); }, 0.3));
    EXPECT_FALSE(b.stop.has_value());
}

TEST_F(FriendOpponentTest, AFriendWhoSaysNothingTimesOutAfterItsTurnAndTheGrace) {
    // b waits on a's turn; a's game is frozen (no frames), so nothing comes.
    const float limit = b.match->Turns().TimePerTurn() + FriendOpponent::kGraceSeconds;
    // Counts the same time as b's turn clock, since SetUp runs no frame after b.Begin.
    float waited = 0;
    bool timedOut = false;
    while (waited < limit + 1.0f && !timedOut) {
        b.Frame(0.1f);
        waited += 0.1f;
        timedOut = b.friendOpponent->TakeTimeOut();
    }
    EXPECT_TRUE(timedOut);
    EXPECT_GT(waited, limit - 0.15f);
    ASSERT_TRUE(b.match->TimeOut(BattleSide::Opponent, 1));
    // The turn is charged at its full length and no more: the grace is waiting time, not turn
    // time.
    EXPECT_FLOAT_EQ(b.match->Turns().Total(BattleSide::Opponent), b.match->Turns().TimePerTurn());
}

// Quitting, or staying in the background too long: the friend wins by forfeit and reads why.
struct Leaving {
    bool background;
    const char* friendReads;
};
class FriendLeavingTest : public FriendOpponentTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(FriendLeavingTest, GivesTheFriendTheForfeitWithTheReason) {
    a.friendOpponent->OnYouLeave(GetParam().background);
    ASSERT_TRUE(RunUntil([&] { return b.stop.has_value(); }));
    EXPECT_TRUE(b.stop->forfeit);
    EXPECT_EQ(b.stop->text, GetParam().friendReads);
}
INSTANTIATE_TEST_SUITE_P(QuitOrBackground, FriendLeavingTest,
                         ::testing::Values(Leaving{false, "Your friend left the battle."},
                                           Leaving{true, "Your friend's game stayed in the background too long."}),
                         [](const auto& info) { return info.param.background ? "Background" : "Quit"; });

// A master played by the test itself, byte by byte, and a guest game beside it.
class FriendOpponentHostile : public ::testing::Test {
protected:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    template <class F>
    bool Pump(F done) {
        const double until = Now() + 8;
        while (Now() < until) {
            std::vector<netio::RelayLink::Event> events;
            hostile.Poll(Now(), events);
            for (const auto& e : events)
                if (e.kind == netio::RelayLink::Event::Kind::Connected) hostile.Send(net::Encode({++sequence, net::Hello{"rats"}}));
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // The master in the room, the guest beside it, the battle dealt on both.
    void Meet() {
        std::string error;
        ASSERT_TRUE(hostile.Open(relay.Address(), Now(), &error)) << error;
        ASSERT_TRUE(Pump([&] { return sequence == 1; }));
        std::this_thread::sleep_for(50ms);
        guest.friendOpponent = std::make_unique<FriendOpponent>("rats", relay.Address(), Levels());
        ASSERT_TRUE(Pump([&] {
            guest.Frame(0.01f);
            return guest.friendOpponent->WaitingText().find("Waiting") == 0;
        }));
        hostile.Send(net::Encode({++sequence, net::Start{77, 20, true, 20000}}));
        ASSERT_TRUE(Pump([&] {
            guest.Frame(0.01f);
            return guest.friendOpponent->SetupReady();
        }));
        guest.Begin(1);
    }
    // The master's move of turn 1, with its time.
    void MasterPlays(CellPos a, CellPos b) {
        hostile.Send(net::Encode({++sequence, net::TurnTime{1, 800, false}}));
        hostile.Send(net::Encode({++sequence, net::Move{1, {static_cast<std::uint8_t>(a.Row), static_cast<std::uint8_t>(a.Column)},
                                                       {static_cast<std::uint8_t>(b.Row), static_cast<std::uint8_t>(b.Column)}}}));
    }

    RelayOnThread relay;
    netio::RelayLink hostile;
    std::uint32_t sequence = 0;
    Side guest;
};

// A master that claims a pair which does not connect: the guest stops the battle with the reason
// and its board stays as dealt.
TEST_F(FriendOpponentHostile, AMoveThatDoesNotConnectHereStopsTheBattle) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    const Board dealt = guest.match->GetBoard();
    // Two cells of different animals, in the master's own turn, with a time.
    CellPos second{0, 1};
    for (int col = 1; col < dealt.Cols(); ++col)
        if (dealt.At({0, col}).AnimalIndex != dealt.At({0, 0}).AnimalIndex) second = {0, col};
    MasterPlays({0, 0}, second);
    ASSERT_TRUE(Pump([&] {
        guest.Frame(0.01f);
        if (!guest.stop) {
            EXPECT_FALSE(guest.friendOpponent->NextMove(*guest.match, 0.01f).has_value());
        }
        return guest.stop.has_value();
    }));
    EXPECT_EQ(guest.stop->text, "Your friend's move does not fit this board; the games no longer agree.");
    EXPECT_FALSE(guest.stop->forfeit);
    EXPECT_EQ(guest.match->GetBoard().TileCount(), dealt.TileCount());
    EXPECT_EQ(guest.match->Turns().Turn(), 1);
}

// The master plays and leaves at once, and the guest hears of the leaving before its battle asks
// for the move (a busy device, a slow turn): the move still comes out and counts, and only then
// the forfeit. Before, the move was held back and the forfeit waited for it: a battle for ever.
TEST_F(FriendOpponentHostile, AMoveMadeJustBeforeLeavingCountsAndThenTheForfeit) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    const std::optional<TilePair> pair = PossiblePair(guest.match->GetBoard());
    ASSERT_TRUE(pair);
    MasterPlays(pair->first, pair->second);
    Log::Capture log;
    hostile.Close();
    ASSERT_TRUE(Pump([&] {
        guest.Frame(0.01f);
        for (const LogLine& line : log.Lines())
            if (line.text.find("Friend battle in room \"rats\": Your friend") == 0) return true;
        return false;
    }));
    EXPECT_FALSE(guest.stop) << "the forfeit waits for the move";
    const std::optional<BattleMove> move = guest.friendOpponent->NextMove(*guest.match, 0.01f);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->cells, *pair);
    ASSERT_TRUE(Pump([&] {
        guest.Frame(0.01f);
        return guest.stop.has_value();
    }));
    EXPECT_TRUE(guest.stop->forfeit) << guest.stop->text;
}

}  // namespace
// A device with no network (--offline, or a browser that reports none) says so at once instead
// of waiting for a relay it cannot reach; with the network back, the next battle connects.
TEST(FriendOpponentOffline, SaysItNeedsANetworkAndConnectsOnceOneIsBack) {
    RelayOnThread relay;
    Reachability::SetOffline(true);
    Side offline;
    offline.friendOpponent = std::make_unique<FriendOpponent>("owls", relay.Address(), Levels());
    offline.Frame(0.01f);
    Reachability::Reset();
    ASSERT_TRUE(offline.stop.has_value());
    EXPECT_EQ(offline.stop->text, "The friend battle needs a network connection.");
    EXPECT_FALSE(offline.stop->forfeit);

    Side online;
    online.friendOpponent = std::make_unique<FriendOpponent>("owls", relay.Address(), Levels());
    const auto until = std::chrono::steady_clock::now() + 8s;
    while (online.friendOpponent->WaitingText().find("Waiting") != 0 && std::chrono::steady_clock::now() < until) {
        online.Frame(0.01f);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(online.friendOpponent->WaitingText().find("Waiting"), 0u) << online.friendOpponent->WaitingText();
    EXPECT_FALSE(online.stop.has_value());
}

}  // namespace pawpath

// The battle's rules as values: the turn clock, totals and winner, and a battle on its board.
#include <gtest/gtest.h>

#include <set>

#include "battle/rules/BattleMatch.h"
#include "battle/rules/BattleOutcome.h"
#include "battle/rules/BattleTurns.h"
#include "board/rules/PairChoice.h"

namespace pawpath {
namespace {

constexpr BattleSide You = BattleSide::You;
constexpr BattleSide Bot = BattleSide::Opponent;

// Runs the pause between turns out.
void FinishChange(BattleTurns& turns) {
    ASSERT_EQ(turns.Phase(), TurnPhase::Changing);
    ASSERT_EQ(turns.Advance(BattleTurns::kChangeSeconds), TurnEvent::TurnStarted);
}

TEST(BattleTurns, AClearedPairCountsTheTurnsTimeAndPassesAfterTheChange) {
    BattleTurns turns(You);
    EXPECT_EQ(turns.Advance(3.25f), TurnEvent::None);
    EXPECT_FLOAT_EQ(turns.TurnTimeLeft(), 16.75f);
    ASSERT_TRUE(turns.Cleared(You, 1, false));
    EXPECT_FLOAT_EQ(turns.Total(You), 3.25f);
    EXPECT_EQ(turns.Mover(), Bot);
    // The clock stands still while the board settles, and nobody may move.
    EXPECT_EQ(turns.Advance(0.2f), TurnEvent::None);
    EXPECT_FALSE(turns.Accepts(Bot, 1));
    EXPECT_FALSE(turns.Accepts(Bot, 2));
    EXPECT_EQ(turns.Turn(), 1);
    EXPECT_EQ(turns.Advance(0.3f), TurnEvent::TurnStarted);
    EXPECT_EQ(turns.Turn(), 2);
    EXPECT_TRUE(turns.Accepts(Bot, 2));
    EXPECT_FLOAT_EQ(turns.TurnTimeLeft(), 20.0f);
    EXPECT_FLOAT_EQ(turns.Total(Bot), 0.0f);
    EXPECT_EQ(turns.PairsCleared(You), 1);
}

TEST(BattleTurns, ATurnThatRunsOutAddsTheWholeTurnAndPasses) {
    BattleTurns turns(Bot);
    EXPECT_EQ(turns.Advance(19.9f), TurnEvent::None);
    EXPECT_EQ(turns.Advance(0.5f), TurnEvent::TimedOut);
    EXPECT_FLOAT_EQ(turns.Total(Bot), 20.0f);
    EXPECT_EQ(turns.Mover(), You);
    FinishChange(turns);
    EXPECT_TRUE(turns.Accepts(You, 2));
    EXPECT_EQ(turns.PairsCleared(Bot), 0);
}

TEST(BattleTurns, AMismatchCostsASecondAndOneThatUsesUpTheTurnEndsIt) {
    BattleTurns turns(You);
    turns.Advance(2.0f);
    ASSERT_TRUE(turns.Mismatch(You, 1));
    EXPECT_FLOAT_EQ(turns.TurnTimeLeft(), 17.0f);
    EXPECT_EQ(turns.Phase(), TurnPhase::Playing);
    turns.Advance(16.5f);
    ASSERT_TRUE(turns.Mismatch(You, 1));
    EXPECT_EQ(turns.Phase(), TurnPhase::Changing);
    EXPECT_FLOAT_EQ(turns.Total(You), 20.0f);
    EXPECT_EQ(turns.Mover(), Bot);
}

TEST(BattleTurns, MovesOutOfTurnStaleOrAfterTheEndChangeNothing) {
    BattleTurns turns(You);
    turns.Advance(1.0f);
    EXPECT_FALSE(turns.Cleared(Bot, 1, false));  // not its turn
    EXPECT_FALSE(turns.Cleared(You, 2, false));  // a turn that has not come
    EXPECT_FALSE(turns.Mismatch(Bot, 1));
    EXPECT_FLOAT_EQ(turns.TurnTimeLeft(), 19.0f);
    ASSERT_TRUE(turns.Cleared(You, 1, false));
    EXPECT_FALSE(turns.Cleared(You, 1, false));  // the same move again, during the change
    FinishChange(turns);
    EXPECT_FALSE(turns.Cleared(You, 1, false));  // a stale turn number
    ASSERT_TRUE(turns.Cleared(Bot, 2, true));
    EXPECT_TRUE(turns.Ended());
    EXPECT_FALSE(turns.Cleared(You, 3, false));
    EXPECT_EQ(turns.Advance(30.0f), TurnEvent::None);
    EXPECT_FLOAT_EQ(turns.Total(You), 1.0f);
    EXPECT_FLOAT_EQ(turns.Total(Bot), 0.0f);
}

// A frame whose clock step runs the turn out and whose touch clears a pair counts the turn once,
// whichever the controller handles first.
TEST(BattleTurns, ATimeOutAndAMatchInOneFrameCountOnce) {
    {
        BattleTurns turns(You);
        turns.Advance(19.99f);
        ASSERT_TRUE(turns.Cleared(You, 1, false));  // the touch first
        EXPECT_EQ(turns.Advance(0.0167f), TurnEvent::None);
        EXPECT_FLOAT_EQ(turns.Total(You), 19.99f);
    }
    {
        BattleTurns turns(You);
        turns.Advance(19.99f);
        ASSERT_EQ(turns.Advance(0.0167f), TurnEvent::TimedOut);  // the clock first
        EXPECT_FALSE(turns.Cleared(You, 1, false));
        EXPECT_FLOAT_EQ(turns.Total(You), 20.0f);
        EXPECT_EQ(turns.PairsCleared(You), 0);
    }
}

TEST(BattleTurns, BadClockStepsCountAsNone) {
    BattleTurns turns(You);
    EXPECT_EQ(turns.Advance(-5.0f), TurnEvent::None);
    EXPECT_EQ(turns.Advance(std::numeric_limits<float>::quiet_NaN()), TurnEvent::None);
    EXPECT_EQ(turns.Advance(std::numeric_limits<float>::infinity()), TurnEvent::None);
    EXPECT_FLOAT_EQ(turns.TurnTimeLeft(), 20.0f);
}

struct WinnerCase {
    const char* name;
    float youFirstTurn, botTurn, youLastTurn;  // You, then the bot, then You clears the last pair
    BattleSide winner;
};

// You play turns 1 and 3 (the last pair), the bot turn 2: totals decide, then pairs, then the
// last pair.
TEST(BattleTurns, TheLowerTotalWinsAndTiesGoToPairsThenToTheLastPair) {
    const WinnerCase cases[] = {
        {"lower total wins", 2.0f, 5.0f, 2.0f, You},
        {"higher total loses", 4.0f, 5.0f, 2.0f, Bot},
        {"equal totals: more pairs", 3.0f, 5.0f, 2.0f, You},
    };
    for (const WinnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleTurns turns(You);
        turns.Advance(c.youFirstTurn);
        ASSERT_TRUE(turns.Cleared(You, 1, false));
        FinishChange(turns);
        turns.Advance(c.botTurn);
        ASSERT_TRUE(turns.Cleared(Bot, 2, false));
        FinishChange(turns);
        turns.Advance(c.youLastTurn);
        ASSERT_TRUE(turns.Cleared(You, 3, true));
        EXPECT_EQ(turns.Winner(), c.winner);
    }
    // Equal totals and pairs: the side that cleared the last pair, whichever side that is. The two
    // devices of a friend battle see the same battle with the sides swapped, so they must name
    // opposite sides; a rule that always said "you" would give both of them the win.
    for (BattleSide first : {Bot, You}) {
        SCOPED_TRACE(first == You ? "you start, the other side clears the last pair"
                                  : "the other side starts, you clear the last pair");
        BattleTurns turns(first);
        turns.Advance(4.0f);
        ASSERT_TRUE(turns.Cleared(first, 1, false));
        FinishChange(turns);
        turns.Advance(4.0f);
        ASSERT_TRUE(turns.Cleared(OtherSide(first), 2, true));
        EXPECT_EQ(turns.Winner(), OtherSide(first));
    }
    EXPECT_EQ(BattleTurns(You).Winner(), std::nullopt);  // not over yet
}

// Plays a battle to its end, each side clearing the first connectable pair at once.
int PlayOut(BattleMatch& match) {
    int moves = 0;
    while (!match.Turns().Ended() && moves < 1000) {
        const std::vector<TilePair> pairs = ConnectablePairs(match.GetBoard());
        if (pairs.empty()) break;
        const BattleTurns& turns = match.Turns();
        EXPECT_EQ(match.Apply(turns.Mover(), {pairs.front(), turns.Turn()}).verdict, MoveVerdict::Cleared);
        ++moves;
        match.Advance(BattleTurns::kChangeSeconds);
    }
    return moves;
}

TEST(BattleMatch, ASeedDealsTheSameBoardAndTheSameMovesEndTheSameBattle) {
    const BattleSetup setup{.seed = 1234, .rows = 8, .cols = 6, .level = 5};
    BattleMatch a(setup), b(setup);
    EXPECT_EQ(a.GetBoard(), b.GetBoard());
    EXPECT_EQ(a.TileColor(), b.TileColor());
    EXPECT_EQ(a.GetBoard().TileCount(), 48);
    EXPECT_FALSE(ConnectablePairs(a.GetBoard()).empty());
    EXPECT_NE(BattleMatch({.seed = 1235}).GetBoard(), a.GetBoard());

    EXPECT_EQ(PlayOut(a), 24);
    EXPECT_TRUE(a.Turns().Ended());
    EXPECT_EQ(a.GetBoard().TileCount(), 0);
    EXPECT_EQ(a.Turns().PairsCleared(BattleSide::You) + a.Turns().PairsCleared(BattleSide::Opponent), 24);
    EXPECT_EQ(PlayOut(b), 24);
    EXPECT_EQ(a.GetBoard(), b.GetBoard());
}

TEST(BattleMatch, MovesThatAreNotTwoTilesInPlayOnTheirTurnAreRejected) {
    BattleMatch match({.seed = 7, .rows = 4, .cols = 4, .level = 1});
    const Board before = match.GetBoard();
    const TilePair pair = ConnectablePairs(before).front();
    const BattleMove cases[] = {
        {{pair.first, pair.first}, 1},       // one tile twice
        {{{-1, 0}, pair.second}, 1},         // the border
        {{pair.first, {4, 4}}, 1},           // off the board
        {pair, 2},                           // a turn that has not come
    };
    for (const BattleMove& move : cases) EXPECT_EQ(match.Apply(You, move).verdict, MoveVerdict::Rejected);
    EXPECT_EQ(match.Apply(Bot, {pair, 1}).verdict, MoveVerdict::Rejected);
    EXPECT_EQ(match.GetBoard(), before);
    EXPECT_FLOAT_EQ(match.Turns().TurnTimeLeft(), 20.0f);

    ASSERT_EQ(match.Apply(You, {pair, 1}).verdict, MoveVerdict::Cleared);
    EXPECT_EQ(match.GetBoard().TileCount(), 14);
    match.Advance(BattleTurns::kChangeSeconds);
    // A cell emptied by the last move is no tile any more.
    EXPECT_EQ(match.Apply(Bot, {pair, 2}).verdict, MoveVerdict::Rejected);
}

TEST(BattleMatch, TwoTilesThatDoNotConnectCostThePenaltyAndStay) {
    BattleMatch match({.seed = 3, .rows = 4, .cols = 4, .level = 1});
    const Board& board = match.GetBoard();
    // Two tiles of different animals.
    const std::vector<CellPos> tiles = board.RemainingTiles();
    CellPos other = tiles[1];
    for (const CellPos& t : tiles)
        if (board.At(t).AnimalIndex != board.At(tiles[0]).AnimalIndex) other = t;
    const Board before = board;
    EXPECT_EQ(match.Apply(You, {{tiles[0], other}, 1}).verdict, MoveVerdict::Mismatch);
    EXPECT_EQ(match.GetBoard(), before);
    EXPECT_FLOAT_EQ(match.Turns().TurnTimeLeft(), 19.0f);
    EXPECT_EQ(match.Turns().Mover(), You);
}


TEST(BattleOutcome, TheMarginSaysByHowMuchOrWhichRuleSettledATie) {
    struct Case {
        BattleOutcome outcome;
        std::string margin;
        std::string share;
        std::string tail;
    };
    const Case cases[] = {
        {{true, false, WinReason::Time, 41.2f, 55.6f, 13, 11}, "won by 14.4 s",
         "I won a Pawpath battle by 14.4 s (41.2 s to 55.6 s).", ", pairs 13 to 11"},
        {{false, false, WinReason::Time, 20.02f, 20.0f, 12, 12}, "lost by 0.020 s",
         "I lost a Pawpath battle by 0.020 s (20.0 s to 20.0 s).", ", pairs 12 to 12"},
        {{true, false, WinReason::Pairs, 30, 30, 13, 11}, "tie on time,\nwon on pairs cleared (13 to 11)",
         "I won a Pawpath battle: tie on time, won on pairs cleared (13 to 11) (30.0 s to 30.0 s).",
         ", pairs 13 to 11, tie on time: more pairs cleared wins"},
        {{false, false, WinReason::LastPair, 30, 30, 12, 12}, "tie on time and pairs,\nlost on the last pair",
         "I lost a Pawpath battle: tie on time and pairs, lost on the last pair (30.0 s to 30.0 s).",
         ", pairs 12 to 12, tie on time and pairs: the last pair wins"},
        {{true, true, WinReason::Time, 5, 9, 2, 1}, "won by forfeit",
         "I won a Pawpath battle: won by forfeit (5.0 s to 9.0 s).", ", pairs 2 to 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outcome.Margin(), c.margin);
        EXPECT_EQ(c.outcome.ShareLine(), c.share);
        EXPECT_EQ(c.outcome.ReportTail(), c.tail);
    }
}

TEST(BattleTurns, TheReasonOfTheWinFollowsTheRule) {
    // Equal totals to the millisecond, then the pairs, then the last pair.
    BattleTurns turns(BattleSide::You, 20, 0);
    turns.Advance(2);
    turns.Cleared(BattleSide::You, 1, false);
    turns.Advance(0);
    turns.Advance(2);
    EXPECT_FALSE(turns.Reason());
    turns.Cleared(BattleSide::Opponent, 2, true);
    EXPECT_EQ(turns.Reason(), WinReason::LastPair);
    EXPECT_EQ(turns.Winner(), BattleSide::Opponent);
}

TEST(BattleBoards, EverySeedPicksAMiddleSizeBoardAndTheSetHasEverySlide) {
    std::set<int> levels;
    for (const BattleBoard& b : kBattleBoards) {
        EXPECT_EQ(b.rows * b.cols % 2, 0);
        EXPECT_GE(b.rows, b.cols) << "a portrait board";
        EXPECT_GE(b.Pairs(), 20);
        EXPECT_LE(b.Pairs(), 40);
        levels.insert((b.level - 1) % 9);
    }
    EXPECT_EQ(levels.size(), 8u) << "the eight slides";
    std::set<int> drawn;
    for (std::uint64_t seed = 0; seed < 4000; ++seed) drawn.insert(BattleBoardForSeed(seed * 0x9E3779B97F4A7C15ull));
    EXPECT_EQ(drawn.size(), kBattleBoards.size());
    EXPECT_TRUE(IsBattleBoard(*drawn.begin()) && IsBattleBoard(*drawn.rbegin()));
}

}  // namespace
}  // namespace pawpath

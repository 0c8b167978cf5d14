/*
 * Checks the repair of a board on which no pair connects. ShufflePass moves the animals among the
 * cells that hold tiles; CheckStuckThenShuffle repeats such passes until a pair connects, and
 * reports an outcome, the number of passes and, when it stops without success, a diagnostic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoardText.h"
#include "board/rules/Deal.h"
#include "board/rules/PairSearch.h"
#include "board/rules/Shuffle.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

using test::MakeBoard;
using test::Text;

// Sorted, so that two boards give equal lists when they hold the same animals, wherever these
// stand.
std::vector<int> SortedAnimals(const Board& board) {
    std::vector<int> animals;
    for (const CellPos& tile : board.RemainingTiles()) animals.push_back(board.At(tile).AnimalIndex);
    std::sort(animals.begin(), animals.end());
    return animals;
}

TEST(BoardShuffle, PassMixesAnimalsOverTheSameCells) {
    Random::Seed(3);
    Board board = MakeBoard({"1 . 2 3", "4 5 . 6", "7 8 9 11"});
    const Board before = board;
    const auto tiles = board.RemainingTiles();
    bool changed = false;
    // One pass may by chance put each animal back where it was, so a change is looked for over all
    // 20 passes.
    for (int pass = 0; pass < 20; ++pass) {
        ShufflePass(board, tiles, Random::Shared());
        EXPECT_EQ(board.RemainingTiles(), tiles);
        EXPECT_EQ(SortedAnimals(board), SortedAnimals(before));
        // The same board goes into the next pass, so no tile may come out with the flag set.
        for (const CellPos& tile : tiles) EXPECT_FALSE(board.At(tile).IsDirtyCheck);
        changed = changed || !(board == before);
    }
    EXPECT_TRUE(changed);
}

TEST(BoardShuffle, StuckBoardIsReshuffledUntilAPairConnects) {
    Random::Seed(11);
    for (int round = 0; round < 50; ++round) {
        Board board = MakeBoard({"1 2", "2 1"});  // only diagonal pairs, both corners taken
        ASSERT_TRUE(isGameGetStuck(board));
        FailedTests failed;
        const StuckCheck check = CheckStuckThenShuffle(board, Random::Shared(), &failed);
        EXPECT_EQ(check.outcome, StuckOutcome::Playable);
        EXPECT_GE(check.shufflePasses, 1);
        EXPECT_FALSE(isGameGetStuck(board)) << Text(board);
        EXPECT_EQ(SortedAnimals(board), (std::vector<int>{1, 1, 2, 2}));
        // On a playable 2x2 board the first group tried connects at once, so the flag can only
        // have been set by a check made before the last shuffle.
        EXPECT_TRUE(failed.any);
    }
}

TEST(BoardShuffle, PlayableBoardIsLeftAlone) {
    Board board = MakeBoard({"1 1", "2 2"});
    const StuckCheck check = CheckStuckThenShuffle(board, Random::Shared());
    EXPECT_EQ(check.outcome, StuckOutcome::Playable);
    EXPECT_EQ(check.shufflePasses, 0);
    EXPECT_EQ(Text(board), "1 1\n2 2\n");
}

TEST(BoardShuffle, FreshDealsAreMadePlayable) {
    Random::Seed(5);
    for (int round = 0; round < 200; ++round) {
        // An even number of rows gives an even number of cells, so all tiles can be paired: 3 * 2
        // rows of 5 columns make 30.
        Board board = DealBoard(Random::Range(1, 7) * 2, Random::Range(2, 9), Random::Shared());
        EXPECT_EQ(CheckStuckThenShuffle(board, Random::Shared()).outcome, StuckOutcome::Playable);
        EXPECT_FALSE(isGameGetStuck(board)) << Text(board);
    }
}

TEST(BoardShuffle, AtMostOneTileLeftEndsTheLevel) {
    // A lone tile has no partner, yet it counts as cleared and not as broken pairs.
    for (const auto& rows : {std::vector<std::string_view>{". .", ". ."}, {". 4", ". ."}}) {
        Board board = MakeBoard(rows);
        EXPECT_EQ(CheckStuckThenShuffle(board, Random::Shared()).outcome, StuckOutcome::Cleared);
    }
}

// The repetition would never end on these boards; it stops and says why instead, leaving the
// log to its caller.
TEST(BoardShuffle, RepetitionStopsOnBrokenPairsAndAtItsBound) {
    Log::Capture log;
    Board broken = MakeBoard({"1 .", ". 2"});
    // Animals 1 and 2 have one tile each, so no shuffle can make a pair and none is tried.
    const StuckCheck brokenCheck = CheckStuckThenShuffle(broken, Random::Shared());
    EXPECT_EQ(brokenCheck.outcome, StuckOutcome::BrokenPairs);
    EXPECT_EQ(brokenCheck.shufflePasses, 0);
    EXPECT_EQ(brokenCheck.diagnostic, "Board check stopped: the 2 remaining tiles do not form complete pairs");
    EXPECT_EQ(Text(broken), "1 .\n. 2\n");

    Board stuck = MakeBoard({"1 2", "2 1"});
    // With a limit of 0 passes the first check finds no pair and there is no shuffle left to try.
    const StuckCheck bounded = CheckStuckThenShuffle(stuck, Random::Shared(), nullptr, 0);
    EXPECT_EQ(bounded.outcome, StuckOutcome::GaveUp);
    EXPECT_EQ(bounded.diagnostic, "Board check stopped: still no connectable pair after 0 shuffle passes");

    Board playable = MakeBoard({"1 1"});
    EXPECT_EQ(CheckStuckThenShuffle(playable, Random::Shared()).diagnostic, "");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace pawpath

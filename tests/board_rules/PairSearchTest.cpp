/*
 * Runs PossiblePair and isGameGetStuck on small boards and checks that they agree: a board is
 * stuck exactly when the search yields no hint. A FailedTests passed to the search collects the
 * tiles of failed tries, which pins down the order of the tries as well as the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardText.h"
#include "board/rules/PairSearch.h"

namespace pawpath {
namespace {

using test::MakeBoard;

TEST(BoardPairSearch, HintTakesTheFirstConnectingGroupPartnerFirst) {
    struct Case {
        const char* what;
        std::vector<std::string_view> rows;
        std::optional<TilePair> hint;
        std::vector<CellPos> failedTiles;
    };
    // In the third case animal 1 stands at 0,0, 1,2 and 2,0: 0,0 fails with 1,2, then connects
    // with 2,0, so the hint is {2,0},{0,0} and the failed tiles are 0,0 and 1,2.
    const Case cases[] = {
        {"first group, first partner", {"1 1 2 2"}, TilePair{{0, 1}, {0, 0}}, {}},
        {"a group that fails is passed over",
         {"1 2 3 4", "5 6 7 8", "9 1 11 9"},
         TilePair{{2, 3}, {2, 0}},
         {{0, 0}, {2, 1}}},
        {"the third tile of a group", {"1 5 6", "7 8 1", "1 . ."}, TilePair{{2, 0}, {0, 0}},
         {{0, 0}, {1, 2}}},
        {"nothing connects", {"1 2 3", "4 5 6", "7 8 1"}, std::nullopt, {{0, 0}, {2, 2}}},
        {"no two tiles of one animal", {"1 2", "3 4"}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const Board board = MakeBoard(c.rows);
        FailedTests failed;
        EXPECT_EQ(PossiblePair(board, &failed), c.hint) << c.what;
        EXPECT_EQ(failed.tiles, c.failedTiles) << c.what;
        EXPECT_EQ(failed.any, !c.failedTiles.empty()) << c.what;
        EXPECT_EQ(isGameGetStuck(board), !c.hint.has_value()) << c.what;
    }
}

TEST(BoardPairSearch, EmptyListIsStuck) {
    const Board board = MakeBoard({"1 1"});
    EXPECT_TRUE(isGameGetStuck(board, std::vector<CellPos>{}));
    EXPECT_FALSE(isGameGetStuck(board));
}

// Two remaining tiles, wherever they stand, can always be joined.
TEST(BoardPairSearch, TwoRemainingTilesAreNeverStuck) {
    for (int a = 0; a < 20; ++a) {
        for (int b = a + 1; b < 20; ++b) {
            Board board(4, 5);
            // All cells are emptied first, so the two tiles set next are the only ones; index 7 is
            // row 1, column 2.
            for (int i = 0; i < 20; ++i) board.SetBlank({i / 5, i % 5});
            board.SetTile({a / 5, a % 5}, 3);
            board.SetTile({b / 5, b % 5}, 3);
            EXPECT_FALSE(isGameGetStuck(board)) << "cells " << a << " and " << b;
        }
    }
}

}  // namespace
}  // namespace pawpath

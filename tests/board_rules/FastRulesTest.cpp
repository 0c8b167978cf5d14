// The stuck test and the hint are written for speed on large boards; they must give exactly what
// the plain search gives: the same pair and the same failed tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardText.h"
#include "board/rules/FreeSpans.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

// rows x cols, each cell empty with the given chance, else one of `animals` animals.
Board RandomBoard(RandomStream& rng, int rows, int cols, int emptyPercent, int animals) {
    Board board(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (rng.Range(0, 100) < emptyPercent) {
                board.SetBlank({r, c});
            } else {
                board.SetTile({r, c}, rng.Range(0, animals));
            }
        }
    }
    return board;
}

std::string Where(int round, const Board& board) { return "round " + std::to_string(round) + "\n" + test::Text(board); }

TEST(BoardFastRules, FreeSpansConnectExactlyWhatCheckConnectConnects) {
    RandomStream rng(11);
    int connected = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        const Board board = RandomBoard(rng, rng.Range(1, 10), rng.Range(1, 10), rng.Range(0, 95), 1);
        const FreeSpans spans(board);
        const auto tiles = board.RemainingTiles();
        for (const CellPos& a : tiles) {
            EXPECT_EQ(spans.Enclosed(a), a.Row > 0 && a.Column > 0 && a.Row + 1 < board.Rows() &&
                                             a.Column + 1 < board.Cols() && !board.IsEmpty(a.Row - 1, a.Column) &&
                                             !board.IsEmpty(a.Row + 1, a.Column) && !board.IsEmpty(a.Row, a.Column - 1) &&
                                             !board.IsEmpty(a.Row, a.Column + 1));
            for (const CellPos& b : tiles) {
                if (a == b) continue;
                const bool expected = checkConnect(board, a, b).Connected();
                ASSERT_EQ(spans.Connects(a, b), expected) << Where(round, board) << a.Row << "," << a.Column
                                                          << " -> " << b.Row << "," << b.Column;
                ++(expected ? connected : refused);
            }
        }
    }
    EXPECT_GT(connected, 1000);
    EXPECT_GT(refused, 1000);
}

void ExpectSameSearch(const Board& board, const std::vector<CellPos>& list, const FailedTests& before,
                      const std::string& where) {
    FailedTests plain = before, fast = before;
    const auto expected = PossiblePairTestingEveryPair(board, list, &plain);
    EXPECT_EQ(isGameGetStuck(board, list, &fast), !expected.has_value()) << where;
    EXPECT_EQ(fast.tiles, plain.tiles) << where;
    EXPECT_EQ(fast.any, plain.any) << where;
}

// Boards of every size up to the largest, from nearly full (the deal's) to nearly empty, with few
// animals (large groups) or many; the whole board, parts of it in any order, and a list that
// names a cell twice; failed tests collected on top of those of an earlier search.
TEST(BoardFastRules, PairSearchGivesThePlainSearchesAnswerAndFailedTests) {
    RandomStream rng(5);
    int stuck = 0, found = 0;
    for (int round = 0; round < 400; ++round) {
        const int side = rng.Range(0, 2) == 0 ? 7 : 51;  // small boards are often stuck
        const int rows = rng.Range(1, side), cols = rng.Range(1, side);
        const int emptyPercent = std::vector<int>{0, 2, 10, 40, 80, 97}[std::size_t(rng.Range(0, 6))];
        const int animals = std::vector<int>{2, 8, 37}[std::size_t(rng.Range(0, 3))];
        const Board board = RandomBoard(rng, rows, cols, emptyPercent, animals);
        const std::string where = Where(round, board);

        const auto tiles = board.RemainingTiles();
        FailedTests plain;
        const auto expected = PossiblePairTestingEveryPair(board, tiles, &plain);
        FailedTests fast;
        EXPECT_EQ(PossiblePair(board, &fast), expected) << where;
        EXPECT_EQ(PossiblePair(board), expected) << where;
        EXPECT_EQ(fast.tiles, plain.tiles) << where;
        EXPECT_EQ(fast.any, plain.any) << where;
        ++(expected ? found : stuck);

        std::vector<CellPos> part;
        for (const CellPos& p : tiles) {
            if (rng.Range(0, 3) > 0) part.push_back(p);
        }
        for (std::size_t i = part.size(); i > 1; --i) std::swap(part[i - 1], part[std::size_t(rng.Range(0, int(i)))]);
        ExpectSameSearch(board, part, plain, where + "a part, shuffled");
        if (!part.empty()) {
            part.push_back(part.front());
            ExpectSameSearch(board, part, {}, where + "a cell twice");
        }
    }
    EXPECT_GT(found, 50);
    EXPECT_GT(stuck, 50);
}

// The largest board the level table allows with nothing connectable: a block of 36 x 37 tiles
// in a 50 x 50 board, no two neighbours alike and every edge of the block of distinct animals.
TEST(BoardFastRules, AStuckBoardOfTheLargestSizeIsStuck) {
    Board board(50, 50);
    for (int r = 0; r < 50; ++r) {
        for (int c = 0; c < 50; ++c) {
            const int br = r - 7, bc = c - 6;
            if (br >= 0 && br < 36 && bc >= 0 && bc < 37) {
                board.SetTile({r, c}, (2 * br + bc) % kAnimalCount);
            } else {
                board.SetBlank({r, c});
            }
        }
    }
    FailedTests plain, fast;
    EXPECT_FALSE(PossiblePairTestingEveryPair(board, board.RemainingTiles(), &plain).has_value());
    EXPECT_TRUE(isGameGetStuck(board, &fast));
    EXPECT_EQ(fast.tiles, plain.tiles);
    EXPECT_EQ(int(fast.tiles.size()), 36 * 37);
}

}  // namespace
}  // namespace pawpath

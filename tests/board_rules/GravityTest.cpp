/*
 * Checks how a board closes the gaps of a removed pair and how cells noted before a slide are
 * found again after it. A pair is emptied first, by SetBlank or by checkConnect in Clear mode;
 * then UpdateGrid slides the tiles in the direction the level selects and returns its moves, which
 * FollowContent applies to an older position. Small boards written as text pin down each
 * direction, and random games at the end mix matches with delayed slides.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "BoardText.h"
#include "board/rules/Deal.h"
#include "board/rules/Gravity.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"
#include "board/rules/Shuffle.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

using test::MakeBoard;
using test::Text;

// Cells are row and column counted from 0. The text in after is what Text returns, with a line
// break after each row, the last included.
struct SlideCase {
    const char* what;
    int level;
    std::vector<std::string_view> before;
    CellPos tile1, tile2;
    std::string after;
};

// The two cells are emptied, then the level's slide closes the gaps.
TEST(BoardGravity, EveryModeOnSmallBoards) {
    // In the split modes each half slides by itself. LeftRight packs towards the outer edges and
    // CenterLR towards the middle; TopDown and CenterTD do the same with rows. With an odd count
    // the middle line belongs to the left or upper half, except in TopDown, where 5 rows split 2 |
    // 3. Only the pair's own gaps are closed: in the last case "1 . 2 3" becomes ". . 2 .", and
    // the 2 moves one cell, not two, because the older hole slides along with it.
    const SlideCase cases[] = {
        {"level 1: holes stay", 1, {"1 2 3", "4 5 6"}, {0, 0}, {1, 2}, ". 2 3\n4 5 .\n"},
        {"level 10: holes stay", 10, {"1 2 3", "4 5 6"}, {0, 0}, {1, 2}, ". 2 3\n4 5 .\n"},
        {"Left, one row: packed left", 4, {"1 2 3 4 5"}, {0, 1}, {0, 3}, "1 3 5 . .\n"},
        {"Left again on level 13", 13, {"1 2 3 4 5"}, {0, 3}, {0, 1}, "1 3 5 . .\n"},
        {"Right, one row: packed right", 5, {"1 2 3 4 5"}, {0, 1}, {0, 3}, ". . 1 3 5\n"},
        {"Top, one column: holes at the bottom", 2, {"1", "2", "3", "4", "5"}, {1, 0}, {3, 0},
         "1\n3\n5\n.\n.\n"},
        {"Top, same pair the other way", 2, {"1", "2", "3", "4", "5"}, {3, 0}, {1, 0},
         "1\n3\n5\n.\n.\n"},
        {"Bottom, one column", 3, {"1", "2", "3", "4", "5"}, {1, 0}, {3, 0}, ".\n.\n1\n3\n5\n"},
        {"Top, two columns", 2, {"1 2", "3 4", "5 6"}, {0, 0}, {1, 1}, "3 2\n5 6\n. .\n"},
        {"LeftRight, 4 columns: outer ends pull in", 6, {"1 2 3 4", "5 6 7 8"}, {0, 0}, {1, 3},
         "2 . 3 4\n5 6 . 7\n"},
        {"LeftRight, 4 columns: inner ends move nothing", 6, {"1 2 3 4", "5 6 7 8"}, {0, 1}, {1, 2},
         "1 . 3 4\n5 6 . 8\n"},
        {"LeftRight, 5 columns split 3 | 2", 6, {"1 2 3 4 5", "6 7 8 9 11"}, {0, 1}, {1, 2},
         "1 3 . 4 5\n6 7 . 9 11\n"},
        {"CenterLR, 5 columns split 3 | 2", 7, {"1 2 3 4 5", "6 7 8 9 11"}, {0, 2}, {1, 3},
         ". 1 2 4 5\n6 7 8 11 .\n"},
        {"CenterLR, 4 columns", 7, {"1 2 3 4", "5 6 7 8"}, {0, 0}, {1, 3}, ". 2 3 4\n5 6 7 .\n"},
        {"TopDown, 5 rows split 2 | 3", 8, {"1 6", "2 7", "3 8", "4 9", "5 11"}, {0, 0}, {4, 1},
         "2 6\n. 7\n3 .\n4 8\n5 9\n"},
        {"TopDown, 7 rows: row 2 ends the upper half", 8,
         {"1 8", "2 9", "3 11", "4 12", "5 13", "6 14", "7 15"}, {2, 0}, {4, 1},
         "1 8\n2 9\n. 11\n4 .\n5 12\n6 14\n7 15\n"},
        {"CenterTD, 5 rows split 3 | 2", 9, {"1 6", "2 7", "3 8", "4 9", "5 11"}, {2, 0}, {3, 1},
         ". 6\n1 7\n2 8\n4 11\n5 .\n"},
        {"CenterTD, 7 rows split 4 | 3", 18,
         {"1 8", "2 9", "3 11", "4 12", "5 13", "6 14", "7 15"}, {3, 0}, {4, 1},
         ". 8\n1 9\n2 11\n3 12\n5 14\n6 15\n7 .\n"},
        {"Left on a single column moves nothing", 4, {"1", "2", "3"}, {0, 0}, {2, 0}, ".\n2\n.\n"},
        {"Top on a single row moves nothing", 2, {"1 2 3"}, {0, 0}, {0, 2}, ". 2 .\n"},
        {"empty cells slide along", 4, {"1 . 2 3"}, {0, 0}, {0, 3}, ". 2 . .\n"},
    };
    for (const SlideCase& c : cases) {
        Board board = MakeBoard(c.before);
        // Both cells must be empty before the slide, which is told where the gaps are. Their order
        // does not matter: the cases with the pair swapped expect the same board.
        board.SetBlank(c.tile1);
        board.SetBlank(c.tile2);
        UpdateGrid(board, c.level, c.tile1, c.tile2);
        EXPECT_EQ(Text(board), c.after) << c.what;
    }
}

TEST(BoardGravity, LevelChoosesTheModeByLevelModNine) {
    // The index is the remainder, so the first entry serves levels 9, 18 and 27, and the empty
    // second one levels 1, 10 and 19, where nothing slides.
    const std::optional<FallDirection> modes[] = {
        FallDirection::CenterTD, std::nullopt,           FallDirection::Top,
        FallDirection::Bottom,   FallDirection::Left,    FallDirection::Right,
        FallDirection::LeftRight, FallDirection::CenterLR, FallDirection::TopDown};
    for (int level = 1; level <= 27; ++level) {
        EXPECT_EQ(FallDirectionForLevel(level), modes[level % 9]) << "level " << level;
    }
}

// A tile selected while a matched pair waits for its slide keeps its content: the move list
// says where that content went, and a match from there removes a true pair.
TEST(BoardGravity, SelectionFollowsItsContentThroughTheSlide) {
    Board board = MakeBoard({"1 2", "3 2", "1 3"});
    ASSERT_TRUE(checkConnect(board, {0, 1}, {1, 1}, ConnectMode::Clear).Connected());
    const CellPos selected{2, 1};  // a 3, selected before the slide
    // Column 1 holds 2, 2, 3 from the top. With both 2s gone, the 3 rises two rows, from row 2 to
    // row 0.
    const MoveList moves = UpdateGrid(board, 2, {0, 1}, {1, 1});
    EXPECT_EQ(Text(board), "1 3\n3 .\n1 .\n");
    const auto followed = FollowContent(moves, selected);
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(*followed, (CellPos{0, 1}));
    EXPECT_TRUE(board.IsEmpty(selected)) << "the old cell would pair an empty cell";

    // The followed 3 reaches the other 3 at row 1, column 0 through the cell emptied by the slide.
    // Removing them leaves the two 1s.
    ASSERT_TRUE(checkConnect(board, *followed, {1, 0}, ConnectMode::Clear).Connected());
    UpdateGrid(board, 2, *followed, {1, 0});
    EXPECT_TRUE(FormsCompletePairs(board));
    EXPECT_EQ(board.TileCount(), 2);
}

TEST(BoardGravity, FollowContentLosesOnlyOverwrittenContent) {
    // A row sliding left over a gap at column 0. Moves apply in list order: content from column 2
    // stops at column 1, because the move from column 1 to 0 came earlier. Read backwards, the
    // list would carry it on to column 0.
    const MoveList moves{{{0, 1}, {0, 0}}, {{0, 2}, {0, 1}}};
    EXPECT_EQ(FollowContent(moves, {0, 2}), (CellPos{0, 1}));
    EXPECT_EQ(FollowContent(moves, {0, 1}), (CellPos{0, 0}));
    EXPECT_EQ(FollowContent(moves, {0, 0}), std::nullopt);  // the gap itself
    EXPECT_EQ(FollowContent(moves, {1, 1}), (CellPos{1, 1}));
}

// Quick play on every sliding mode: pairs are matched while earlier matches still wait for their
// slide, as a fast player does in the 0.15 s before each clearing. Each waiting pair follows its
// gaps through the earlier slides; every slide then closes two true gaps, and the remaining
// tiles always form complete pairs.
TEST(BoardGravity, OverlappingMatchesKeepCompletePairsOnEveryMode) {
    // A fixed seed, so that a failing game can be repeated.
    Random::Seed(99);
    for (int level = 1; level <= 9; ++level) {
        for (int game = 0; game < 20; ++game) {
            // Doubling the row count keeps the number of cells even for any number of columns, as
            // a deal in pairs needs.
            Board board = DealBoard(Random::Range(2, 7) * 2, Random::Range(1, 7), Random::Shared());
            std::deque<TilePair> waiting;
            // An empty board is not the end: pairs already matched still have their slides to
            // come.
            while (board.TileCount() > 0 || !waiting.empty()) {
                const bool match = waiting.size() < 3 && Random::Range(0, 2) == 0;
                const auto pair = match ? PossiblePair(board) : std::nullopt;
                if (pair) {
                    ASSERT_TRUE(checkConnect(board, pair->first, pair->second, ConnectMode::Clear).Connected());
                    waiting.push_back(*pair);
                    continue;
                }
                // Also reached when the draw chose not to match, so the board may well be playable
                // already. The board still holds tiles here, or the loop would have ended.
                if (waiting.empty()) {
                    // Nothing connects and nothing waits: the check after a slide would shuffle.
                    ASSERT_EQ(CheckStuckThenShuffle(board, Random::Shared()).outcome, StuckOutcome::Playable);
                    continue;
                }
                // Slides run in the order of the matches, so the front pair has already been
                // followed through every slide made since it was matched.
                const TilePair gaps = waiting.front();
                waiting.pop_front();
                ASSERT_TRUE(board.IsEmpty(gaps.first) && board.IsEmpty(gaps.second))
                    << "level " << level << ": a gap holds a tile\n" << Text(board);
                const MoveList moves = UpdateGrid(board, level, gaps.first, gaps.second);
                // Waiting gaps move like tiles. Left at their old cells, they could name cells
                // that now hold tiles, and the next slide would overwrite those.
                for (TilePair& other : waiting) {
                    const auto a = FollowContent(moves, other.first);
                    const auto b = FollowContent(moves, other.second);
                    ASSERT_TRUE(a && b);
                    other = {*a, *b};
                }
                ASSERT_TRUE(FormsCompletePairs(board)) << "level " << level << "\n" << Text(board);
            }
        }
    }
}

}  // namespace
}  // namespace pawpath

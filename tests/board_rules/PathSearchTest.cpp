/*
 * Checks checkConnect in two ways: against a table of hand-drawn boards with exact kind, bonus and
 * path, and against a breadth-first search on random boards, where each path found is also walked
 * cell by cell. Paths may leave the board by one cell, so row or column -1 and the row or column
 * just past the last one are valid points. Boards are written as text, with "." for an empty cell
 * and a number for an animal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BoardText.h"
#include "board/rules/BreadthFirstPath.h"
#include "board/rules/PathSearch.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

using test::MakeBoard;

std::string Show(CellPos p) { return std::to_string(p.Row) + "," + std::to_string(p.Column); }
std::string Show(const TilePath& path) {
    std::string text;
    for (const CellPos& p : path.points) text += Show(p) + " ";
    return text;
}

// One row of the table. The path is compared only when the pair connects, so refused pairs leave
// it empty.
struct ConnectCase {
    const char* what;
    std::vector<std::string_view> rows;
    CellPos tile1, tile2;
    ConnectKind kind;
    TilePath path;  // for a line: tile1, tile1, tile2, tile2
};

// Which search answers decides the bonus and the path drawn.
TEST(BoardPathSearch, SearchOrderDecidesPathAndBonus) {
    // Where order matters, a board leaves more than one route open. On "1 ." over ". 1" a detour
    // through column -1 would also join the tiles, yet the corner at 1,0 inside the board is
    // expected, with kind Rect and its bonus of 40 instead of 20.
    const ConnectCase cases[] = {
        {"neighbours on a full board", {"1 1 9", "9 9 9"}, {0, 0}, {0, 1}, ConnectKind::Line,
         {{{{0, 0}, {0, 0}, {0, 1}, {0, 1}}}}},
        {"column with nothing between", {"1 9", ". 9", "1 9"}, {0, 0}, {2, 0}, ConnectKind::Line,
         {{{{0, 0}, {0, 0}, {2, 0}, {2, 0}}}}},
        {"row 0 through the border above", {"1 9 9 1", "9 9 9 9"}, {0, 0}, {0, 3}, ConnectKind::U,
         {{{{0, 0}, {-1, 0}, {-1, 3}, {0, 3}}}}},
        {"last row through the border below", {"9 9 9 9", "1 9 9 1"}, {1, 0}, {1, 3}, ConnectKind::U,
         {{{{1, 0}, {2, 0}, {2, 3}, {1, 3}}}}},
        {"left border after up and down fail", {"1 9", "9 9", "1 9"}, {0, 0}, {2, 0}, ConnectKind::U,
         {{{{0, 0}, {0, -1}, {2, -1}, {2, 0}}}}},
        {"right border", {"9 1", "9 9", "9 1"}, {0, 1}, {2, 1}, ConnectKind::U,
         {{{{0, 1}, {0, 2}, {2, 2}, {2, 1}}}}},
        {"outermost column is crossed, not used", {". 1 9", ". 9 9", ". 1 9"}, {0, 1}, {2, 1},
         ConnectKind::U, {{{{0, 1}, {0, -1}, {2, -1}, {2, 1}}}}},
        {"same column, sideways through an inner column", {"9 . 1 9", "9 . 9 9", "9 . 1 9"}, {0, 2},
         {2, 2}, ConnectKind::U, {{{{0, 2}, {0, 1}, {2, 1}, {2, 2}}}}},
        {"nearest common row first", {". . . .", ". . . .", "9 1 9 1"}, {2, 1}, {2, 3}, ConnectKind::U,
         {{{{2, 1}, {1, 1}, {1, 3}, {2, 3}}}}},
        {"diagonal, right corner empty", {"9 9 9", "9 1 .", "9 9 1"}, {1, 1}, {2, 2}, ConnectKind::Rect,
         {{{{1, 1}, {1, 2}, {2, 2}, {2, 2}}}}},
        {"diagonal, lower corner empty", {"9 9 9", "9 1 9", "9 . 1"}, {1, 1}, {2, 2}, ConnectKind::Rect,
         {{{{1, 1}, {2, 1}, {2, 2}, {2, 2}}}}},
        {"diagonal, both corners taken", {"9 9 9 9", "9 1 9 9", "9 9 1 9", "9 9 9 9"}, {1, 1}, {2, 2},
         ConnectKind::NoPath, {}},
        {"inside L beats the border", {"1 .", ". 1"}, {0, 0}, {1, 1}, ConnectKind::Rect,
         {{{{0, 0}, {1, 0}, {1, 1}, {1, 1}}}}},
        {"Z, vertical first", {"1 9 9", ". . .", "9 9 1"}, {0, 0}, {2, 2}, ConnectKind::Rect,
         {{{{0, 0}, {1, 0}, {1, 2}, {2, 2}}}}},
        {"Z, horizontal first", {"1 . 9", "9 . 9", "9 . 1"}, {0, 0}, {2, 2}, ConnectKind::Rect,
         {{{{0, 0}, {0, 1}, {2, 1}, {2, 2}}}}},
        {"Z from the other end", {"1 . 9", "9 . 9", "9 . 1"}, {2, 2}, {0, 0}, ConnectKind::Rect,
         {{{{2, 2}, {2, 1}, {0, 1}, {0, 0}}}}},
        {"a single row always connects", {"1 9 9 9 1"}, {0, 4}, {0, 0}, ConnectKind::U,
         {{{{0, 4}, {-1, 4}, {-1, 0}, {0, 0}}}}},
        {"walled in", {"9 9 9 9 9", "9 1 9 1 9", "9 9 9 9 9"}, {1, 1}, {1, 3}, ConnectKind::NoPath, {}},
        {"different animals", {"1 2"}, {0, 0}, {0, 1}, ConnectKind::DifferentAnimal, {}},
    };
    for (const ConnectCase& c : cases) {
        Board board = MakeBoard(c.rows);
        const Board before = board;
        const ConnectResult result = checkConnect(board, c.tile1, c.tile2, ConnectMode::Test);
        EXPECT_EQ(result.kind, c.kind) << c.what;
        const int bonus = c.kind == ConnectKind::Rect ? 40
                          : (c.kind == ConnectKind::Line || c.kind == ConnectKind::U) ? 20
                                                                                       : 0;
        EXPECT_EQ(result.bonus, bonus) << c.what;
        if (result.Connected()) {
            EXPECT_EQ(result.path, c.path) << c.what << ": " << Show(result.path);
        }
        EXPECT_EQ(board, before) << c.what << ": a test changes nothing";
    }
}

// The first pair, 1 and 9, is refused and must leave the text unchanged. The two 1s in row 0 then
// connect around the 9 through the border above, and just their two cells become empty.
TEST(BoardPathSearch, ClearModeEmptiesOnlyAConnectedPair) {
    Board board = MakeBoard({"1 9 1", "2 9 2"});
    EXPECT_FALSE(checkConnect(board, {0, 0}, {1, 1}, ConnectMode::Clear).Connected());
    EXPECT_EQ(test::Text(board), "1 9 1\n2 9 2\n");
    EXPECT_TRUE(checkConnect(board, {0, 0}, {0, 2}, ConnectMode::Clear).Connected());
    EXPECT_EQ(test::Text(board), ". 9 .\n2 9 2\n");
}

// Walks a found path: axis-parallel segments, at most three of them, from tile1 to tile2 through
// empty cells or the border only.
void ExpectWalkablePath(const Board& board, CellPos tile1, CellPos tile2, const TilePath& path,
                        const std::string& where) {
    // ASSERT macros need a function returning void, and a failure here leaves this helper but not
    // the test that called it.
    ASSERT_EQ(path.points.front(), tile1) << where;
    ASSERT_EQ(path.points.back(), tile2) << where;
    int segments = 0;
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
        const CellPos a = path.points[i], b = path.points[i + 1];
        ASSERT_TRUE(a.Row == b.Row || a.Column == b.Column) << where << ": diagonal segment";
        // A line is stored as tile1, tile1, tile2, tile2, so its first and last steps have no
        // length and are not counted: {0,0} {0,0} {2,0} {2,0} is one segment.
        if (a == b) continue;
        ++segments;
        // Each difference of comparisons is -1, 0 or 1: from 0,3 to 0,0 dr is 0 and dc is -1, one
        // cell to the left per step.
        const int dr = (b.Row > a.Row) - (b.Row < a.Row);
        const int dc = (b.Column > a.Column) - (b.Column < a.Column);
        // The walk starts one step past a, which is tile1 or a point the previous segment has
        // already checked. It ends because a and b differ and share a row or column.
        for (CellPos p{a.Row + dr, a.Column + dc};; p = {p.Row + dr, p.Column + dc}) {
            ASSERT_GE(p.Row, -1) << where;
            ASSERT_LE(p.Row, board.Rows()) << where;
            ASSERT_GE(p.Column, -1) << where;
            ASSERT_LE(p.Column, board.Cols()) << where;
            // Tested before the empty check below, because tile2 itself is occupied.
            if (p == tile2) {
                // Arriving at tile2 ends the path; the points left may only repeat it.
                ASSERT_EQ(p, b) << where << ": runs through tile2";
                for (std::size_t j = i + 1; j < path.points.size(); ++j) {
                    ASSERT_EQ(path.points[j], tile2) << where;
                }
                break;
            }
            // Border cells lie outside the board and hold no tile, so IsEmpty is asked just for
            // cells on it.
            if (board.Contains(p)) {
                ASSERT_TRUE(board.IsEmpty(p)) << where << ": crosses " << Show(p);
            }
            if (p == b) break;
        }
    }
    ASSERT_LE(segments, 3) << where;
}

// The three searches together accept exactly the pairs that a plain breadth-first search over
// at most three segments accepts, and every path they report can be walked.
TEST(BoardPathSearch, AgreesWithBreadthFirstSearchOnRandomBoards) {
    Random::Seed(7);
    BreadthFirstSearch reused;  // its buffers carried over every board size
    int connected = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        const int rows = Random::Range(1, 8), cols = Random::Range(1, 8);
        // The share of empty cells is drawn per board, so that crowded boards, where many pairs
        // are refused, and sparse ones, where many connect, both come up.
        const int emptyPercent = Random::Range(0, 90);
        Board board(rows, cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (Random::Range(0, 100) < emptyPercent) board.SetBlank({r, c});
            }
        }
        // Collected once per round, so the pairs stay valid only while the searches leave the
        // board as it is.
        const auto tiles = board.RemainingTiles();
        for (const CellPos& a : tiles) {
            for (const CellPos& b : tiles) {
                if (a == b) continue;
                const std::string where = "round " + std::to_string(round) + " " + Show(a) + " -> " +
                                          Show(b) + "\n" + test::Text(board);
                const ConnectResult result = checkConnect(board, a, b);  // every animal is 0
                const int fewest = FewestSegments(board, a, b);
                // FewestSegments answers 0 for a pair that cannot be joined.
                ASSERT_EQ(result.Connected(), fewest != 0) << where;
                ASSERT_EQ(reused.FewestSegments(board, a, b), fewest) << where;
                if (result.Connected()) ExpectWalkablePath(board, a, b, result.path, where);
                // Both branches are int variables, so the conditional yields the counter itself
                // and the increment lands in it.
                ++(result.Connected() ? connected : refused);
            }
        }
    }
    // Without these floors the test could pass on boards that hardly ever connect or hardly ever
    // refuse.
    EXPECT_GT(connected, 1000);
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace pawpath

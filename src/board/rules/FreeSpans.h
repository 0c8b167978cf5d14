#pragma once
// The board's empty cells as bit masks, one per row and one per column of the board padded by
// its free border, and the straight runs of empty cells a tile sees. With them, whether two
// tiles connect within three segments costs a few mask tests, the same answer as checkConnect
// (which also finds the path and the bonus). Boards of up to kMaxSide rows and columns.
#include <array>
#include <cstdint>

#include "board/rules/Board.h"

namespace pawpath {

class FreeSpans {
public:
    // Padded by the border, a side must fit one 64-bit mask.
    static constexpr int kMaxSide = 62;
    static bool Fits(const Board& board) { return board.Rows() <= kMaxSide && board.Cols() <= kMaxSide; }

    // The board must fit (Fits).
    explicit FreeSpans(const Board& board);

    // All four neighbours are tiles of the board: such a tile connects only to a neighbour.
    bool Enclosed(CellPos tile) const;
    // Whether tile1 and tile2 (two different cells) are joined by at most three straight
    // segments through empty cells and the border.
    bool Connects(CellPos tile1, CellPos tile2) const;

private:
    struct Span {
        int low;   // padded index of the first cell of the run
        int high;  // and of the last, both included
    };
    // The run of empty cells through padded index `at` of a line whose free cells are `mask`,
    // the cell at `at` itself counted in.
    static Span RunThrough(std::uint64_t mask, int at);
    // Every cell strictly between padded indexes a and b of the line is empty.
    static bool FreeBetween(std::uint64_t mask, int a, int b);
    // Some line in both runs is empty between the two tiles' places across it.
    static bool CommonLine(const std::array<std::uint64_t, 64>& lines, Span a, Span b, int across1,
                           int across2);

    int rows_;  // padded
    int cols_;
    std::array<std::uint64_t, 64> freeInRow_{};  // bit c: padded cell (r, c) is empty
    std::array<std::uint64_t, 64> freeInCol_{};  // bit r: padded cell (r, c) is empty
};

}  // namespace pawpath

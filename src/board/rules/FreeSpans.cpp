/*
 * Answers connection questions with bit masks taken from the board once, at construction; later
 * changes to the board are not seen. Connects tries a straight line first, then two parallel legs
 * joined by a common row, then by a common column. Indexes inside are padded, one higher than the
 * board's own.
 */
#include "board/rules/FreeSpans.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace pawpath {
namespace {

constexpr std::uint64_t Bit(int i) { return std::uint64_t{1} << i; }
// Bits low..high, both included.
constexpr std::uint64_t Bits(int low, int high) {
    // Bits(2, 4) keeps the five lowest bits and clears the lowest two, leaving 11100 in binary. An
    // empty range gives 0, which also keeps the shift below 64.
    return high < low ? 0 : (~std::uint64_t{0} >> (63 - high)) & ~(Bit(low) - 1);
}

}  // namespace

FreeSpans::FreeSpans(const Board& board) : rows_(board.Rows() + 2), cols_(board.Cols() + 2) {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            // The border is decided first, because IsEmpty must not be asked about a position
            // outside the board.
            const bool border = r == 0 || c == 0 || r == rows_ - 1 || c == cols_ - 1;
            if (border || board.IsEmpty(r - 1, c - 1)) {
                freeInRow_[std::size_t(r)] |= Bit(c);
                freeInCol_[std::size_t(c)] |= Bit(r);
            }
        }
    }
}

// Finds the nearest blocked cell on each side and stops one short of it. With cells 2, 4 and 5
// free and the tile at 3, the blocked neighbours are 1 and 6, so the run is 2 to 5.
FreeSpans::Span FreeSpans::RunThrough(std::uint64_t mask, int at) {
    const std::uint64_t blocked = ~(mask | Bit(at));
    const std::uint64_t below = blocked & (Bit(at) - 1);
    const std::uint64_t above = blocked & ~Bits(0, at);
    return {below ? 64 - std::countl_zero(below) : 0, above ? std::countr_zero(above) - 1 : 63};
}

// Neighbouring places have nothing between them, so the empty mask passes and adjacent tiles
// connect.
bool FreeSpans::FreeBetween(std::uint64_t mask, int a, int b) {
    const std::uint64_t between = Bits(std::min(a, b) + 1, std::max(a, b) - 1);
    return (mask & between) == between;
}

bool FreeSpans::CommonLine(const std::array<std::uint64_t, 64>& lines, Span a, Span b, int across1,
                           int across2) {
    for (int line = std::max(a.low, b.low), last = std::min(a.high, b.high); line <= last; ++line) {
        if (FreeBetween(lines[std::size_t(line)], across1, across2)) return true;
    }
    return false;
}

bool FreeSpans::Enclosed(CellPos tile) const {
    const int r = tile.Row + 1, c = tile.Column + 1;
    const std::uint64_t around = freeInRow_[std::size_t(r)] & (Bit(c - 1) | Bit(c + 1));
    return around == 0 && (freeInCol_[std::size_t(c)] & (Bit(r - 1) | Bit(r + 1))) == 0;
}

bool FreeSpans::Connects(CellPos tile1, CellPos tile2) const {
    const int r1 = tile1.Row + 1, c1 = tile1.Column + 1, r2 = tile2.Row + 1, c2 = tile2.Column + 1;
    if (r1 == r2 && FreeBetween(freeInRow_[std::size_t(r1)], c1, c2)) return true;
    if (c1 == c2 && FreeBetween(freeInCol_[std::size_t(c1)], r1, r2)) return true;
    // Cells of a run past the board's padded edge are never reached: the masks hold no bits there.
    const Span up1 = RunThrough(freeInCol_[std::size_t(c1)], r1), up2 = RunThrough(freeInCol_[std::size_t(c2)], r2);
    // Legs along the columns, a common row between them (an L when the row is a tile's own).
    if (c1 != c2 && CommonLine(freeInRow_, up1, up2, c1, c2)) return true;
    // The same with rows and columns swapped. Tiles in one row are left out, since a column shared
    // by their runs would mean an open line between them, which the first test has already found.
    const Span side1 = RunThrough(freeInRow_[std::size_t(r1)], c1), side2 = RunThrough(freeInRow_[std::size_t(r2)], c2);
    return r1 != r2 && CommonLine(freeInCol_, side1, side2, r1, r2);
}

}  // namespace pawpath

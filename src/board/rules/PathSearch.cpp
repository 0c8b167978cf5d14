#include "board/rules/PathSearch.h"

#include <algorithm>
#include <utility>

namespace pawpath {
namespace {

// Every cell of column `col` from row `from` to row `to`, both included, is empty; an empty
// range (to < from) is clear.
bool ColumnFree(const Board& b, int col, int from, int to) {
    for (int r = from; r <= to; ++r) {
        if (!b.IsEmpty(r, col)) return false;
    }
    return true;
}

bool RowFree(const Board& b, int row, int from, int to) {
    for (int c = from; c <= to; ++c) {
        if (!b.IsEmpty(row, c)) return false;
    }
    return true;
}

// Strictly between two columns (or rows), in either order.
bool RowFreeBetween(const Board& b, int row, int c1, int c2) {
    return RowFree(b, row, std::min(c1, c2) + 1, std::max(c1, c2) - 1);
}

bool ColumnFreeBetween(const Board& b, int col, int r1, int r2) {
    return ColumnFree(b, col, std::min(r1, r2) + 1, std::max(r1, r2) - 1);
}

// A walk from `from` to `to`, both included, in steps of `step` (+1 or -1); nothing to walk
// when `to` lies behind `from`.
template <class Open>
bool WalkOpen(int from, int to, int step, Open open) {
    for (int x = from; (to - x) * step >= 0; x += step) {
        if (!open(x)) return false;
    }
    return true;
}

Path MakePath(CellPos tile1, CellPos turn1, CellPos turn2, CellPos tile2) {
    return Path{{tile1, turn1, turn2, tile2}};
}

}  // namespace

bool checkLine(const Board& board, CellPos tile1, CellPos tile2) {
    if (tile1.Row == tile2.Row) return RowFreeBetween(board, tile1.Row, tile1.Column, tile2.Column);
    if (tile1.Column == tile2.Column) {
        return ColumnFreeBetween(board, tile1.Column, tile1.Row, tile2.Row);
    }
    return false;
}

std::optional<Path> checkRect(const Board& board, CellPos tile1, CellPos tile2) {
    const int r1 = tile1.Row, c1 = tile1.Column, r2 = tile2.Row, c2 = tile2.Column;
    const int dr = r1 <= r2 ? 1 : -1;
    const int dc = c1 <= c2 ? 1 : -1;
    // Cells on the way into tile2 may be tile2 itself.
    const auto open = [&](int r, int c) { return (r == r2 && c == c2) || board.IsEmpty(r, c); };

    // Vertical first: down (or up) column c1 to row e, across row e, then along column c2.
    if (r1 != r2) {
        for (int e = r1 + dr; (r2 - e) * dr >= 0; e += dr) {
            if (!board.IsEmpty(e, c1)) break;  // tile1's vertical leg is blocked
            if (!WalkOpen(c1 + dc, c2, dc, [&](int c) { return open(e, c); })) continue;
            if (e == r2) return MakePath(tile1, {e, c1}, {e, c1}, tile2);  // an L
            if (WalkOpen(e + dr, r2, dr, [&](int r) { return open(r, c2); })) {
                return MakePath(tile1, {e, c1}, {e, c2}, tile2);
            }
        }
    }
    // Horizontal first: along row r1 to column k, down column k, then along row r2.
    if (c1 == c2) return std::nullopt;
    for (int k = c1 + dc; (c2 - k) * dc >= 0; k += dc) {
        if (!board.IsEmpty(r1, k)) return std::nullopt;  // tile1's horizontal leg is blocked
        if (!WalkOpen(r1, r2, dr, [&](int r) { return open(r, k); })) continue;
        if (k == c2) return MakePath(tile1, {r1, k}, {r1, k}, tile2);  // an L
        if (WalkOpen(k + dc, c2, dc, [&](int c) { return open(r2, c); })) {
            return MakePath(tile1, {r1, k}, {r2, k}, tile2);
        }
    }
    return std::nullopt;
}

// Each direction tries its common lines nearest first. Once a leg is blocked every line further
// out is blocked too, so the search of that direction ends there.
std::optional<Path> CheckU(const Board& board, CellPos tile1, CellPos tile2) {
    const int r1 = tile1.Row, c1 = tile1.Column, r2 = tile2.Row, c2 = tile2.Column;
    const int rows = board.Rows(), cols = board.Cols();

    // Up: legs up columns c1 and c2 to row i; row 0 leads into the border above.
    {
        int i = std::max(std::min(r1, r2) - 1, 0);
        bool legs = ColumnFree(board, c1, i, r1 - 1) && ColumnFree(board, c2, i, r2 - 1);
        while (legs) {
            if (i == 0) return MakePath(tile1, {-1, c1}, {-1, c2}, tile2);
            if (RowFreeBetween(board, i, c1, c2)) return MakePath(tile1, {i, c1}, {i, c2}, tile2);
            --i;
            legs = board.IsEmpty(i, c1) && board.IsEmpty(i, c2);
        }
    }
    // Down: legs down to row j; the last row leads into the border below.
    {
        int j = std::min(std::max(r1, r2) + 1, rows - 1);
        bool legs = ColumnFree(board, c1, r1 + 1, j) && ColumnFree(board, c2, r2 + 1, j);
        while (legs) {
            if (j == rows - 1) return MakePath(tile1, {rows, c1}, {rows, c2}, tile2);
            if (RowFreeBetween(board, j, c1, c2)) return MakePath(tile1, {j, c1}, {j, c2}, tile2);
            ++j;
            legs = board.IsEmpty(j, c1) && board.IsEmpty(j, c2);
        }
    }
    // Left: legs along rows r1 and r2 to column k; column 0 leads into the border on the left.
    {
        int k = std::max(std::min(c1, c2) - 1, 0);
        bool legs = RowFree(board, r1, k, c1 - 1) && RowFree(board, r2, k, c2 - 1);
        while (legs) {
            if (k == 0) return MakePath(tile1, {r1, -1}, {r2, -1}, tile2);
            if (ColumnFreeBetween(board, k, r1, r2)) return MakePath(tile1, {r1, k}, {r2, k}, tile2);
            --k;
            legs = board.IsEmpty(r1, k) && board.IsEmpty(r2, k);
        }
    }
    // Right: legs to column g; the last column leads into the border on the right.
    {
        int g = std::min(std::max(c1, c2) + 1, cols - 1);
        bool legs = RowFree(board, r1, c1 + 1, g) && RowFree(board, r2, c2 + 1, g);
        while (legs) {
            if (g == cols - 1) return MakePath(tile1, {r1, cols}, {r2, cols}, tile2);
            if (ColumnFreeBetween(board, g, r1, r2)) return MakePath(tile1, {r1, g}, {r2, g}, tile2);
            ++g;
            legs = board.IsEmpty(r1, g) && board.IsEmpty(r2, g);
        }
    }
    return std::nullopt;
}

ConnectResult checkConnect(const Board& board, CellPos tile1, CellPos tile2) {
    if (board.At(tile1).AnimalIndex != board.At(tile2).AnimalIndex) {
        return {ConnectKind::DifferentAnimal, 0, {}};
    }
    if (checkLine(board, tile1, tile2)) {
        return {ConnectKind::Line, kLineBonus, MakePath(tile1, tile1, tile2, tile2)};
    }
    if (auto path = checkRect(board, tile1, tile2)) return {ConnectKind::Rect, kRectBonus, *path};
    if (auto path = CheckU(board, tile1, tile2)) return {ConnectKind::U, kOutsideBonus, *path};
    return {ConnectKind::NoPath, 0, {}};
}

ConnectResult checkConnect(Board& board, CellPos tile1, CellPos tile2, ConnectMode mode) {
    const ConnectResult result = checkConnect(std::as_const(board), tile1, tile2);
    if (mode == ConnectMode::Clear && result.Connected()) {
        board.SetBlank(tile1);
        board.SetBlank(tile2);
    }
    return result;
}

}  // namespace pawpath

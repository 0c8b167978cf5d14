#include "board/rules/PathSearch.h"

#include <algorithm>
#include <utility>

namespace pawpath {
namespace {

// The searches below are written once in coordinates (u, v), u = row and v = column, and used
// again on the transposed board, u = column and v = row. Legs run along u, common lines along v.
template <bool Transposed>
struct Axes {
    const Board& board;
    bool Empty(int u, int v) const { return Transposed ? board.IsEmpty(v, u) : board.IsEmpty(u, v); }
};
using Rows = Axes<false>;
using Cols = Axes<true>;

// A walk from `from` to `to`, both included, in steps of `step` (+1 or -1); nothing to walk
// when `to` lies behind `from`.
template <class Open>
bool WalkOpen(int from, int to, int step, Open open) {
    for (int x = from; (to - x) * step >= 0; x += step) {
        if (!open(x)) return false;
    }
    return true;
}

// Every cell strictly between v1 and v2 on line u is empty.
template <class View>
bool FreeBetween(const View& axes, int u, int v1, int v2) {
    const int step = v1 <= v2 ? 1 : -1;
    return WalkOpen(v1 + step, v2 - step, step, [&](int v) { return axes.Empty(u, v); });
}

TilePath MakePath(CellPos tile1, CellPos turn1, CellPos turn2, CellPos tile2) {
    return TilePath{{tile1, turn1, turn2, tile2}};
}

// A path inside the rectangle that leaves tile1 along u: down (or up) to line e, across to v2,
// then along v2 into tile2. Returns e; e == u2 is an L.
template <class View>
std::optional<int> FirstTurnInside(const View& axes, int u1, int v1, int u2, int v2) {
    if (u1 == u2) return std::nullopt;
    const int du = u1 <= u2 ? 1 : -1;
    const int dv = v1 <= v2 ? 1 : -1;
    // Cells on the way into tile2 may be tile2 itself.
    const auto open = [&](int u, int v) { return (u == u2 && v == v2) || axes.Empty(u, v); };
    for (int e = u1 + du; (u2 - e) * du >= 0; e += du) {
        if (!axes.Empty(e, v1)) break;  // tile1's first leg is blocked
        if (!WalkOpen(v1 + dv, v2, dv, [&](int v) { return open(e, v); })) continue;
        if (e == u2 || WalkOpen(e + du, u2, du, [&](int u) { return open(u, v2); })) return e;
    }
    return std::nullopt;
}

// Both legs leave along u in direction `step` and meet on a common line beyond both tiles, the
// nearest first; `last` is the outermost line, which is never itself the common line but leads
// into the border. Returns the common line, -1 or the line count for the border.
// Once a leg is blocked every line further out is blocked too, so the search ends there.
template <class View>
std::optional<int> CommonLineOutside(const View& axes, int u1, int v1, int u2, int v2, int step,
                                     int last) {
    int k = step < 0 ? std::max(std::min(u1, u2) - 1, 0) : std::min(std::max(u1, u2) + 1, last);
    const auto leg = [&](int u, int v) {
        return WalkOpen(u + step, k, step, [&](int x) { return axes.Empty(x, v); });
    };
    bool legs = leg(u1, v1) && leg(u2, v2);
    while (legs) {
        if (k == last) return k + step;
        if (FreeBetween(axes, k, v1, v2)) return k;
        k += step;
        legs = axes.Empty(k, v1) && axes.Empty(k, v2);
    }
    return std::nullopt;
}

}  // namespace

bool checkLine(const Board& board, CellPos tile1, CellPos tile2) {
    if (tile1.Row == tile2.Row) {
        return FreeBetween(Rows{board}, tile1.Row, tile1.Column, tile2.Column);
    }
    if (tile1.Column == tile2.Column) {
        return FreeBetween(Cols{board}, tile1.Column, tile1.Row, tile2.Row);
    }
    return false;
}

// First the paths that leave tile1 vertically, then those that leave it horizontally. An L's
// second turning point is tile2 itself, so its last segment has no length.
std::optional<TilePath> checkRect(const Board& board, CellPos tile1, CellPos tile2) {
    const int r1 = tile1.Row, c1 = tile1.Column, r2 = tile2.Row, c2 = tile2.Column;
    if (const auto e = FirstTurnInside(Rows{board}, r1, c1, r2, c2)) {
        return MakePath(tile1, {*e, c1}, {*e, c2}, tile2);
    }
    if (const auto k = FirstTurnInside(Cols{board}, c1, r1, c2, r2)) {
        return MakePath(tile1, {r1, *k}, {r2, *k}, tile2);
    }
    return std::nullopt;
}

// Up, down, left, right, in this order.
std::optional<TilePath> CheckU(const Board& board, CellPos tile1, CellPos tile2) {
    const int r1 = tile1.Row, c1 = tile1.Column, r2 = tile2.Row, c2 = tile2.Column;
    const Rows rows{board};
    const Cols cols{board};
    if (const auto i = CommonLineOutside(rows, r1, c1, r2, c2, -1, 0)) {
        return MakePath(tile1, {*i, c1}, {*i, c2}, tile2);
    }
    if (const auto j = CommonLineOutside(rows, r1, c1, r2, c2, +1, board.Rows() - 1)) {
        return MakePath(tile1, {*j, c1}, {*j, c2}, tile2);
    }
    if (const auto k = CommonLineOutside(cols, c1, r1, c2, r2, -1, 0)) {
        return MakePath(tile1, {r1, *k}, {r2, *k}, tile2);
    }
    if (const auto g = CommonLineOutside(cols, c1, r1, c2, r2, +1, board.Cols() - 1)) {
        return MakePath(tile1, {r1, *g}, {r2, *g}, tile2);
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

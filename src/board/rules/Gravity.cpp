/*
 * Closes the gaps left by a removed pair by shifting cell content along rows or columns.
 * UpdateGrid turns the level into a direction, MakeAllTileMoves turns that into one or two ranges
 * of the board, and the Move functions hand the gaps inside a range to CloseGap, which copies
 * content cell by cell. The board changes with each copy, and the copy is appended to one shared
 * MoveList, whose order FollowContent relies on.
 */
#include "board/rules/Gravity.h"

namespace pawpath {
namespace {

// Copies the content of `from` into `to` and empties `from`. A cell's own state beyond its
// content (the highlight, in the game) stays with the cell.
void MoveContent(Board& board, CellPos from, CellPos to, MoveList& moves) {
    Cell& source = board.At(from);
    Cell& target = board.At(to);
    target.AnimalIndex = source.AnimalIndex;
    target.TypeTile = source.TypeTile;
    // Only TypeTile is reset. The old AnimalIndex stays behind in the source, so a matching animal
    // does not prove that a cell is occupied.
    source.TypeTile = TileType::Blank;
    moves.push_back({from, to});
}

// The two removed tiles in handling order: `firstWhen(tile1, tile2)` true puts tile1 first;
// otherwise (and on a tie) tile2 goes first.
template <class Slide, class Before>
void ForBoth(CellPos tile1, CellPos tile2, Before tile1First, Slide slide) {
    // When both gaps share a line, the one nearer the incoming content must close first. Sliding A
    // _ B _ C left, column 3 and then column 1 gives A B C _ _. In the other order the first slide
    // would bring C to column 3, and the second would overwrite it there.
    if (tile1First(tile1, tile2)) {
        slide(tile1);
        slide(tile2);
    } else {
        slide(tile2);
        slide(tile1);
    }
}

bool LargerColumn(CellPos a, CellPos b) { return a.Column > b.Column; }
bool SmallerColumn(CellPos a, CellPos b) { return a.Column < b.Column; }
bool LargerRow(CellPos a, CellPos b) { return a.Row > b.Row; }
bool SmallerRow(CellPos a, CellPos b) { return a.Row < b.Row; }

// Content slides towards the gap from the side `step` points to, up to `last` (the far end of
// the segment, which ends empty). Horizontal when `horizontal`, else vertical.
void CloseGap(Board& board, CellPos gap, int last, int step, bool horizontal, MoveList& moves) {
    int x = horizontal ? gap.Column : gap.Row;
    // `last` must be the gap itself or lie on its `step` side, or x would never meet it; the
    // callers' range checks ensure that. A gap at 1 with last 4 and step +1 gives the moves 2 to
    // 1, 3 to 2 and 4 to 3.
    for (; x != last; x += step) {
        const CellPos to = horizontal ? CellPos{gap.Row, x} : CellPos{x, gap.Column};
        const CellPos from = horizontal ? CellPos{gap.Row, x + step} : CellPos{x + step, gap.Column};
        MoveContent(board, from, to, moves);
    }
}

}  // namespace

void MoveLeft(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves) {
    ForBoth(tile1, tile2, LargerColumn, [&](CellPos t) {
        // `limit` is exclusive here: a gap at limit - 1 has nothing further right to draw from,
        // and one beyond it is outside the range.
        if (t.Column + 1 < limit) CloseGap(board, t, limit - 1, +1, true, moves);
    });
}

void MoveRight(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves) {
    ForBoth(tile1, tile2, SmallerColumn, [&](CellPos t) {
        // `limit` is inclusive here, the lowest column that takes part, so a gap on it is already
        // at the far end.
        if (t.Column - 1 >= limit) CloseGap(board, t, limit, -1, true, moves);
    });
}

void MoveUp(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves) {
    ForBoth(tile1, tile2, LargerRow, [&](CellPos t) {
        if (t.Row + 1 < limit) CloseGap(board, t, limit - 1, +1, false, moves);
    });
}

void MoveDown(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves) {
    ForBoth(tile1, tile2, SmallerRow, [&](CellPos t) {
        if (t.Row - 1 >= limit) CloseGap(board, t, limit, -1, false, moves);
    });
}

void MoveLeft(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves) {
    if (to - 1 <= from) return;
    ForBoth(tile1, tile2, LargerColumn, [&](CellPos t) {
        // `to` is exclusive, as `limit` is in the shorter form.
        if (t.Column >= from && t.Column < to - 1) CloseGap(board, t, to - 1, +1, true, moves);
    });
}

void MoveRight(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves) {
    if (to <= from) return;
    ForBoth(tile1, tile2, SmallerColumn, [&](CellPos t) {
        // `to` is inclusive here, unlike in the leftward form, because it names the column the
        // content piles up against.
        if (t.Column <= to && t.Column > from) CloseGap(board, t, from, -1, true, moves);
    });
}

void MoveUp(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves) {
    if (to - 1 <= from) return;
    ForBoth(tile1, tile2, LargerRow, [&](CellPos t) {
        if (t.Row >= from && t.Row < to - 1) CloseGap(board, t, to - 1, +1, false, moves);
    });
}

void MoveDown(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves) {
    if (to <= from) return;
    ForBoth(tile1, tile2, SmallerRow, [&](CellPos t) {
        if (t.Row <= to && t.Row > from) CloseGap(board, t, from, -1, false, moves);
    });
}

MoveList MakeAllTileMoves(Board& board, FallDirection direction, CellPos tile1, CellPos tile2) {
    const int rows = board.Rows();
    const int cols = board.Cols();
    MoveList moves;
    switch (direction) {
        case FallDirection::Left:
            MoveLeft(board, cols, tile1, tile2, moves);
            break;
        case FallDirection::Right:
            MoveRight(board, 0, tile1, tile2, moves);
            break;
        case FallDirection::LeftRight: {
            // With 7 columns h is 4: columns 0 to 3 slide left and 4 to 6 slide right. Both calls
            // receive both tiles, and the range checks drop a tile of the other half.
            const int h = (cols + 1) / 2;
            MoveLeft(board, h, tile1, tile2, moves);
            MoveRight(board, h, tile1, tile2, moves);
            break;
        }
        case FallDirection::CenterLR: {
            const int h = (cols + 1) / 2;
            // The left half ends at h - 1 because MoveRight includes its upper bound, while
            // MoveLeft below excludes cols.
            MoveRight(board, 0, h - 1, tile1, tile2, moves);
            MoveLeft(board, h, cols, tile1, tile2, moves);
            break;
        }
        case FallDirection::Top:
            MoveUp(board, rows, tile1, tile2, moves);
            break;
        case FallDirection::Bottom:
            MoveDown(board, 0, tile1, tile2, moves);
            break;
        case FallDirection::TopDown: {
            // This rounds down, so with 7 rows the middle row 3 belongs to the lower half; in
            // CenterTD it belongs to the upper one.
            const int h = rows / 2;
            MoveUp(board, h, tile1, tile2, moves);
            MoveDown(board, h, tile1, tile2, moves);
            break;
        }
        case FallDirection::CenterTD: {
            const int h = (rows + 1) / 2;
            MoveDown(board, 0, h - 1, tile1, tile2, moves);
            MoveUp(board, h, rows, tile1, tile2, moves);
            break;
        }
    }
    return moves;
}

std::optional<FallDirection> FallDirectionForLevel(int level) {
    // Level 13 leaves 4 and slides left; multiples of nine, 0 included, leave 0.
    switch (level % 9) {
        case 2: return FallDirection::Top;
        case 3: return FallDirection::Bottom;
        case 4: return FallDirection::Left;
        case 5: return FallDirection::Right;
        case 6: return FallDirection::LeftRight;
        case 7: return FallDirection::CenterLR;
        case 8: return FallDirection::TopDown;
        case 0: return FallDirection::CenterTD;
        default: return std::nullopt;  // 1, and the remainders of negative numbers
    }
}

MoveList UpdateGrid(Board& board, int currentLevel, CellPos tile1, CellPos tile2) {
    const auto direction = FallDirectionForLevel(currentLevel);
    if (!direction) return {};
    return MakeAllTileMoves(board, *direction, tile1, tile2);
}

std::optional<CellPos> FollowContent(const MoveList& moves, CellPos where) {
    for (const CellMove& move : moves) {
        // Each move is compared with the position reached so far, so one pass in list order can
        // follow several steps. With moves 2 to 1 and 3 to 2, content from 3 ends at 2, and
        // content from 1 is lost.
        if (move.from == where) {
            where = move.to;
        } else if (move.to == where) {
            return std::nullopt;
        }
    }
    return where;
}

}  // namespace pawpath

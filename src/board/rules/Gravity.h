#pragma once
// After a pair is removed, the remaining tiles slide one step to close each gap, in the mode the
// level number chooses (level mod 9). Sliding copies a cell's content (animal and occupancy)
// into its neighbour; cells that were already empty slide along like any other content.
//
// Every move is reported, in the order made, so the caller can keep its tile objects in step
// and carry along anything that belongs to a cell's content rather than to the cell: the
// selected tile, or a pair that is matched but waits for its own slide (see FollowContent).
#include <optional>
#include <vector>

#include "board/rules/Board.h"

namespace pawpath {

// Top and up mean towards row 0; left means towards column 0.
enum class FallDirection {
    Left = 0,
    Right = 1,
    LeftRight = 2,
    CenterLR = 3,
    Top = 4,
    Bottom = 5,
    TopDown = 6,
    CenterTD = 7,
};

// The content of `from` was copied into `to`, and `from` was left empty.
struct CellMove {
    CellPos from;
    CellPos to;
    friend bool operator==(const CellMove&, const CellMove&) = default;
};
using MoveList = std::vector<CellMove>;

// The mode of a level: none for levels 1, 10, 19, ... (level mod 9 == 1).
std::optional<FallDirection> FallDirectionForLevel(int level);

// The single moves. Each handles the two removed tiles one after the other, each in its own row
// (or column), the tile on the side the content comes from first, tile2 on a tie.
void MoveLeft(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveRight(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveUp(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveDown(Board& board, int limit, CellPos tile1, CellPos tile2, MoveList& moves);
// The same within one half of the board, columns (or rows) from..to.
void MoveLeft(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveRight(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveUp(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves);
void MoveDown(Board& board, int from, int to, CellPos tile1, CellPos tile2, MoveList& moves);

// One mode for the gaps at tile1 and tile2.
MoveList MakeAllTileMoves(Board& board, FallDirection direction, CellPos tile1, CellPos tile2);
// The slide of level `currentLevel` for the gaps at tile1 and tile2.
MoveList UpdateGrid(Board& board, int currentLevel, CellPos tile1, CellPos tile2);

// Where the content that stood at `where` before `moves` stands after them; none when the
// content was overwritten. Only the gaps being closed are ever overwritten, so a tile or a
// waiting gap is always found again.
std::optional<CellPos> FollowContent(const MoveList& moves, CellPos where);

}  // namespace pawpath

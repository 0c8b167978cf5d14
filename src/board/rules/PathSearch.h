#pragma once
// Whether two tiles can be joined by a path of at most three straight segments through empty
// cells and the free border, and which path. Three searches run in a fixed order, and the first
// that finds a path decides the path drawn and the bonus paid:
//   checkLine  - one straight segment                                  bonus 20
//   checkRect  - an L or a Z whose turns lie inside the tiles' rectangle  bonus 40
//   CheckU     - both legs leave the same way and meet beyond the tiles    bonus 20
//                (up, down, left, right in that order, nearest line first; the border counts)
#include <array>
#include <optional>

#include "board/rules/Board.h"

namespace pawpath {

inline constexpr int kLineBonus = 20;
inline constexpr int kRectBonus = 40;
inline constexpr int kOutsideBonus = 20;

// tile1, the two turning points, tile2. An L's second turning point is tile2's own cell.
struct TilePath {
    std::array<CellPos, 4> points;
    friend bool operator==(const TilePath&, const TilePath&) = default;
};

bool checkLine(const Board& board, CellPos tile1, CellPos tile2);
std::optional<TilePath> checkRect(const Board& board, CellPos tile1, CellPos tile2);
std::optional<TilePath> CheckU(const Board& board, CellPos tile1, CellPos tile2);

enum class ConnectKind {
    DifferentAnimal,  // the two cells show different animals
    NoPath,           // same animal, no path
    Line,
    Rect,
    U,
};

struct ConnectResult {
    ConnectKind kind = ConnectKind::NoPath;
    int bonus = 0;  // points for the match; 0 when not connected
    TilePath path{};    // for a Line only points[0] and points[3] matter (tile1 and tile2)
    bool Connected() const { return bonus > 0; }
};

// Test: only answers. Clear: the player's attempt; on success the two cells become Blank at once,
// so every later search treats them as empty while the pair is still shown.
enum class ConnectMode { Test, Clear };

// The match of tile1 (the earlier selected tile) with tile2. The effects of the answer (score,
// drawing, sound, time penalty, dropping the selection) belong to the caller.
ConnectResult checkConnect(Board& board, CellPos tile1, CellPos tile2, ConnectMode mode);
// The test alone, on a board that must not change.
ConnectResult checkConnect(const Board& board, CellPos tile1, CellPos tile2);

}  // namespace pawpath

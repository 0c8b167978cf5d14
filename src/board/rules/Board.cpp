#include "board/rules/Board.h"

#include <algorithm>

namespace pawpath {

Board::Board(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_)) {}

void Board::SetTile(CellPos p, int animal) {
    Cell& cell = At(p);
    cell.TypeTile = TileType::Normal;
    cell.AnimalIndex = animal;
}

void Board::SetBlank(CellPos p) { At(p).TypeTile = TileType::Blank; }

std::vector<CellPos> Board::RemainingTiles() const {
    std::vector<CellPos> tiles;
    tiles.reserve(cells_.size());
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (!IsEmpty(r, c)) tiles.push_back({r, c});
        }
    }
    return tiles;
}

int Board::TileCount() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const Cell& cell) {
        return cell.TypeTile == TileType::Normal;
    }));
}

// Equal boards show the same thing: same size, same occupied cells, same animals on them.
// Stale animals of empty cells and scratch marks do not count.
bool operator==(const Board& a, const Board& b) {
    if (a.rows_ != b.rows_ || a.cols_ != b.cols_) return false;
    for (std::size_t i = 0; i < a.cells_.size(); ++i) {
        const Cell& x = a.cells_[i];
        const Cell& y = b.cells_[i];
        if (x.TypeTile != y.TypeTile) return false;
        if (x.TypeTile == TileType::Normal && x.AnimalIndex != y.AnimalIndex) return false;
    }
    return true;
}

}  // namespace pawpath

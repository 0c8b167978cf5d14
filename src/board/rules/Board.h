#pragma once
// The value model of the single-player board: a grid of cells, each empty or holding one animal.
// Row 0 is the top row, column 0 the leftmost. Cells never move; the rules only change what
// they hold. A point of the free border around the board has row -1 or Rows(), or column -1 or
// Cols(); it never holds a tile.
#include <array>
#include <string_view>
#include <vector>

namespace pawpath {

// The 37 animals; an index into this list is a cell's AnimalIndex. The names are also the
// resource names of the animals' pictures.
inline constexpr std::array<std::string_view, 37> ListAnimalName{
    "Bat",      "Bear",     "Bird",    "Camel",   "Cat",    "Chicken", "Cow",     "Crab",
    "Crocodile", "Deer",    "Dog",     "Dolphin", "Duck",   "Fox",     "Frog",    "Giraffe",
    "Gorriles", "Hippo",    "Labour",  "Lion",    "Octopus", "Owl",    "Panda",   "Pangolin",
    "Parrot",   "Pelican",  "Penguin", "Rat",     "Rhino",  "Shark",   "Sheep",   "Snake",
    "Squid",    "Squirrel", "Tiger",   "Turtle",  "Whale"};
inline constexpr int kAnimalCount = static_cast<int>(ListAnimalName.size());

enum class TileType { Blank = 0, Normal = 1 };

struct Cell {
    TileType TypeTile = TileType::Normal;  // a new cell holds a tile until the rules empty it
    int AnimalIndex = 0;                   // kept, stale, while the cell is Blank
    bool IsDirtyCheck = false;             // scratch mark of one shuffle pass
};

struct CellPos {
    int Row = 0;
    int Column = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// Two cells of one match, a hint or a test, in the order the rule that produced them gives.
struct TilePair {
    CellPos first;
    CellPos second;
    friend bool operator==(const TilePair&, const TilePair&) = default;
};

class Board {
public:
    Board() = default;
    // rows x cols cells, all Normal with animal 0; a size below 0 counts as 0.
    Board(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int CellCount() const { return rows_ * cols_; }

    bool Contains(CellPos p) const {
        return p.Row >= 0 && p.Row < rows_ && p.Column >= 0 && p.Column < cols_;
    }
    // The cell accessors expect a position inside the board.
    Cell& At(CellPos p) { return cells_[Index(p)]; }
    const Cell& At(CellPos p) const { return cells_[Index(p)]; }
    Cell& At(int row, int col) { return At(CellPos{row, col}); }
    const Cell& At(int row, int col) const { return At(CellPos{row, col}); }

    bool IsEmpty(int row, int col) const { return At(row, col).TypeTile == TileType::Blank; }
    bool IsEmpty(CellPos p) const { return At(p).TypeTile == TileType::Blank; }

    void SetTile(CellPos p, int animal);  // Normal, showing animal
    void SetBlank(CellPos p);             // Blank; the stale animal stays

    // The cells that hold a tile, row by row, column by column.
    std::vector<CellPos> RemainingTiles() const;
    int TileCount() const;

    friend bool operator==(const Board& a, const Board& b);

private:
    std::size_t Index(CellPos p) const {
        return static_cast<std::size_t>(p.Row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(p.Column);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace pawpath

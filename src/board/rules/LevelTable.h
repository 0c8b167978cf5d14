#pragma once
// The level table: authored rows that say how large each level's board is, how large its tiles
// are drawn and how long the level lasts.
#include <string>
#include <vector>

namespace pawpath {

struct LineData {
    int Level = 0;            // the highest level number this row serves
    int Row = 0;              // board rows
    int Col = 0;              // board columns
    float TileScale = 1.0f;   // scale of each tile and of the cell pitch
    int TimeCountdown = 100;  // the level's countdown, seconds

    // "Level {0} - Row {1} Col {2} Time {3}"
    std::string ToString1() const;
};

struct GridData {
    std::vector<LineData> Data;  // in authored order; never sorted
};

// The row for level number `level`: the first row, in list order, whose Level is at least
// `level`; when none qualifies, the last row. Null only for an empty table.
const LineData* SelectLevelRow(const GridData& table, int level);

}  // namespace pawpath

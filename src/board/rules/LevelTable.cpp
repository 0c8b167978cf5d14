/*
 * Finds the table row that serves a level and formats a row as text.
 */
#include "board/rules/LevelTable.h"

namespace pawpath {

std::string LineData::ToString1() const {
    return "Level " + std::to_string(Level) + " - Row " + std::to_string(Row) + " Col " +
           std::to_string(Col) + " Time " + std::to_string(TimeCountdown);
}

const LineData* SelectLevelRow(const GridData& table, int level) {
    for (const LineData& row : table.Data) {
        // This points into table.Data, so it dangles once that vector reallocates.
        if (row.Level >= level) return &row;
    }
    return table.Data.empty() ? nullptr : &table.Data.back();
}

}  // namespace pawpath

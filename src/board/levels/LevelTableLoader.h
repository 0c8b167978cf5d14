#pragma once
// Reading the level table from its data file, a JSON object {"Data": [rows]} where each row has
// the numeric fields Level, Row, Col, TileScale and TimeCountdown. Every row is checked before
// the game may play it; the first fault found is told in one line naming the file, the row and
// what is wrong, and then no row is returned.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "board/rules/LevelTable.h"

namespace pawpath {

// Boards larger than this on either side are refused as a typo rather than laid out.
inline constexpr int kMaxBoardSide = 50;
// A level table is a few kilobytes; anything this large is not one, and is not read further.
inline constexpr std::size_t kMaxLevelTableBytes = 8 * 1024 * 1024;

struct LevelTableLoad {
    GridData table;     // empty unless the whole file is sound
    std::string error;  // empty when the file is sound
    bool Ok() const { return error.empty(); }
};

LevelTableLoad LoadLevelTable(const std::filesystem::path& file);
// The same checks on text already read; fileName only names it in the error.
LevelTableLoad ParseLevelTable(std::string_view json, std::string_view fileName);

}  // namespace pawpath

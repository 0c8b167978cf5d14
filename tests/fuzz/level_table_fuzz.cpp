// The level table's parser on any bytes: it must answer with a table or one error line, never
// crash, and a table it accepts must hold only rows the board can play.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/levels/LevelTableLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pawpath::LevelTableLoad load = pawpath::ParseLevelTable(text, "levels.json");
    if (!load.Ok()) {
        // One line, naming the file, and no table.
        if (load.error.rfind("levels.json: ", 0) != 0 || load.error.find('\n') != std::string::npos ||
            !load.table.Data.empty())
            std::abort();
        return 0;
    }
    if (load.table.Data.empty()) std::abort();
    for (const pawpath::LineData& row : load.table.Data) {
        const long cells = static_cast<long>(row.Row) * row.Col;
        if (row.Row < 1 || row.Col < 1 || row.Row > pawpath::kMaxBoardSide || row.Col > pawpath::kMaxBoardSide ||
            cells < 4 || cells % 2 != 0 || !(row.TileScale > 0) || !std::isfinite(row.TileScale) ||
            row.TimeCountdown <= 0)
            std::abort();
    }
    return 0;
}

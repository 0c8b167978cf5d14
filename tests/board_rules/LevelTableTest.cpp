#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "board/rules/LevelTable.h"
#include "board/levels/LevelTableLoader.h"

namespace pawpath {
namespace {

LineData Row(int level, int rows, int cols) { return LineData{level, rows, cols, 1.0f, 100}; }

TEST(BoardLevelRowRule, PicksFirstQualifyingRowInListOrder) {
    // Rows out of order and two rows of equal Level: the list is never sorted.
    const GridData table{{Row(5, 2, 4), Row(3, 4, 4), Row(5, 6, 6), Row(10, 8, 8), Row(8, 3, 4)}};
    struct Case {
        int level;
        std::size_t row;
    };
    for (const Case& c : {Case{-3, 0}, Case{1, 0}, Case{5, 0}, Case{6, 3}, Case{9, 3}, Case{10, 3},
                          Case{11, 4}, Case{500, 4}}) {
        EXPECT_EQ(SelectLevelRow(table, c.level), &table.Data[c.row]) << "level " << c.level;
    }
    EXPECT_EQ(SelectLevelRow(GridData{}, 1), nullptr);
}

TEST(BoardLevelRowRule, RowTextForTheLog) {
    EXPECT_EQ((LineData{12, 6, 4, 1.25f, 90}).ToString1(), "Level 12 - Row 6 Col 4 Time 90");
}

TEST(BoardLevelTable, RefusesABrokenTableWithOneLineNamingFileRowAndFault) {
    const std::string good = R"({"Level": 1, "Row": 2, "Col": 4, "TileScale": 1.5, "TimeCountdown": 60})";
    struct Case {
        std::string json;
        std::string error;
    };
    const Case cases[] = {
        {R"({"Data": []})", "t.json: the table has no rows"},
        {R"([])", R"(t.json: expected an object with a "Data" list of rows)"},
        {R"({"Data": {}})", R"(t.json: expected an object with a "Data" list of rows)"},
        {R"({"Data": [)" + good + R"(, 7]})", "t.json: row 2: not an object"},
        {R"({"Data": [{"Level": 4, "Row": 1, "Col": 3, "TileScale": 1, "TimeCountdown": 60}]})",
         "t.json: row 1 (Level 4): Row 1 x Col 3 = 3 cells, fewer than 4"},
        {R"({"Data": [)" + good + R"(, {"Level": 2, "Row": 3, "Col": 3, "TileScale": 1, "TimeCountdown": 60}]})",
         "t.json: row 2 (Level 2): Row 3 x Col 3 = 9 cells, an odd number"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": 0, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "TileScale" is 0, not above 0)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": -0.5, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "TileScale" is -0.5, not above 0)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): missing "TileScale")"},
        {R"({"Data": [{"Row": 2, "Col": 4, "TileScale": 1, "TimeCountdown": 60}]})",
         R"(t.json: row 1: missing "Level")"},
        {R"({"Data": [{"Level": 1, "Row": "2", "Col": 4, "TileScale": 1, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "Row" is not a number)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": true, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "TileScale" is not a number)"},
        {R"({"Data": [{"Level": 1, "Row": 2.5, "Col": 4, "TileScale": 1, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "Row" is not a whole number)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": 1, "TimeCountdown": 9999999999}]})",
         R"(t.json: row 1 (Level 1): "TimeCountdown" is out of range)"},
        {R"({"Data": [{"Level": 1, "Row": -2, "Col": -2, "TileScale": 1, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "Row" is -2, expected 1 to 50)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": 1, "TimeCountdown": 0}]})",
         R"(t.json: row 1 (Level 1): "TimeCountdown" is 0, not above 0)"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": 1e300, "TimeCountdown": 60}]})",
         R"(t.json: row 1 (Level 1): "TileScale" is 1e+300, too large)"},
    };
    for (const Case& c : cases) {
        const LevelTableLoad load = ParseLevelTable(c.json, "t.json");
        EXPECT_EQ(load.error, c.error) << c.json;
        EXPECT_TRUE(load.table.Data.empty()) << c.json;
    }
}

TEST(BoardLevelTable, MalformedJsonIsToldWithItsPlace) {
    const LevelTableLoad load = ParseLevelTable("{\"Data\": [\n  {\"Level\": 1,,}\n]}", "t.json");
    EXPECT_EQ(load.error.rfind("t.json: not valid JSON: parse error at line 2, column 15", 0), 0u)
        << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos);
}

// A number no double holds, anywhere in the file, is a fault of the file like any other.
TEST(BoardLevelTable, NumbersTooLargeForADoubleAreRefused) {
    const std::string digits(5000, '9');
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Data": [{"Level": 1, "Row": 1e400, "Col": 4, "TileScale": 1.5, "TimeCountdown": 50}]})", "'1e400'"},
        {R"({"Data": [{"Level": 1, "Row": 2, "Col": 4, "TileScale": -1e400, "TimeCountdown": 50}]})", "'-1e400'"},
        {R"({"Unread": )" + digits + R"(, "Data": []})", "'99999"},
    };
    for (const auto& [json, shown] : cases) {
        const LevelTableLoad load = ParseLevelTable(json, "t.json");
        EXPECT_EQ(load.error.rfind("t.json: not valid JSON: number overflow parsing " + shown, 0), 0u) << load.error;
        EXPECT_LT(load.error.size(), 300u) << "a 5000-digit number is not copied whole into the line";
        EXPECT_TRUE(load.table.Data.empty());
    }
}

// Only a regular file of sane size is read: a FIFO would block the start, a device never ends.
TEST(BoardLevelTable, ReadsOnlyARegularFileOfSaneSize) {
    EXPECT_EQ(LoadLevelTable("/nonexistent/levels.json").error,
              "/nonexistent/levels.json: cannot be read: No such file or directory");
    EXPECT_EQ(LoadLevelTable("/dev/zero").error, "/dev/zero: is not a regular file");

    const auto folder = std::filesystem::temp_directory_path() / ("pawpath-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "levels.json");
    EXPECT_EQ(LoadLevelTable(folder / "levels.json").error, (folder / "levels.json").string() + ": is a folder, not a file");

    const auto fifo = folder / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadLevelTable(fifo).error, fifo.string() + ": is not a regular file");

    const auto large = folder / "large.json";
    {
        std::ofstream out(large, std::ios::binary);
        out << R"({"Data": [)" << std::string(kMaxLevelTableBytes, ' ') << "]}";
    }
    EXPECT_EQ(LoadLevelTable(large).error, large.string() + ": larger than the limit of 8 MB");
    std::filesystem::remove_all(folder);
}

TEST(BoardLevelTable, KeepsRowsInFileOrder) {
    const LevelTableLoad load = ParseLevelTable(
        R"({"Data": [{"Level": 9, "Row": 4, "Col": 4, "TileScale": 1.2, "TimeCountdown": 80},
                     {"Level": 2, "Row": 2, "Col": 4, "TileScale": 1.5, "TimeCountdown": 40}]})",
        "t.json");
    ASSERT_TRUE(load.Ok()) << load.error;
    ASSERT_EQ(load.table.Data.size(), 2u);
    EXPECT_EQ(load.table.Data[0].Level, 9);
    EXPECT_FLOAT_EQ(load.table.Data[0].TileScale, 1.2f);
    EXPECT_EQ(load.table.Data[1].Level, 2);
    EXPECT_EQ(load.table.Data[1].TimeCountdown, 40);
}

// The shipped table: it loads, grows from a small board to the largest one, and every board fits
// the portrait screen together with its free border, where paths run: tiles of 100 x 112 design
// pixels at scale 1, drawn at a pitch of 90 % x 92 %, the board centred a quarter pitch below the
// middle of the 750 x 1334 screen. The border column must stay on screen (its centre at most
// 360 px from the middle), the border row above the board below the top row of controls (at
// most 500 px above the middle) and the one below the board above the bottom edge (at most 550 px
// below the middle, between the two corner buttons).
TEST(BoardLevelTable, ShippedTableLoadsAndFitsTheScreen) {
    const LevelTableLoad load = LoadLevelTable(std::filesystem::path(PAWPATH_ASSETS_DIR) / "levels.json");
    ASSERT_TRUE(load.Ok()) << load.error;
    const auto& rows = load.table.Data;
    ASSERT_GE(rows.size(), 100u);
    EXPECT_LE(rows.front().Row * rows.front().Col, 16);
    EXPECT_EQ(rows.back().Row * rows.back().Col, 96);
    int previousCells = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LineData& row = rows[i];
        EXPECT_EQ(row.Level, static_cast<int>(i) + 1);
        EXPECT_GE(row.Row * row.Col, previousCells) << row.ToString1();
        previousCells = row.Row * row.Col;
        const float pitchX = row.TileScale * 90.0f;
        const float pitchY = row.TileScale * 103.04f;
        EXPECT_LE(pitchX * (row.Col + 1) / 2, 360.0f) << "side border off screen: " << row.ToString1();
        EXPECT_LE(pitchY * (row.Row / 2.0f + 0.25f), 500.0f) << "top border under the controls: " << row.ToString1();
        EXPECT_LE(pitchY * (row.Row / 2.0f + 0.75f), 550.0f) << "bottom border off screen: " << row.ToString1();
        EXPECT_GE(row.TileScale, 0.75f) << "tiles too small to read: " << row.ToString1();
        // At least two seconds per pair; at most a minute plus ten seconds per pair.
        EXPECT_GE(row.TimeCountdown, row.Row * row.Col) << row.ToString1();
        EXPECT_LE(row.TimeCountdown, 60 + 5 * row.Row * row.Col) << row.ToString1();
    }
}

}  // namespace
}  // namespace pawpath

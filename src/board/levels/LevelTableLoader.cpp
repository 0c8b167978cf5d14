#include "board/levels/LevelTableLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

namespace pawpath {
namespace {

using nlohmann::json;

// Reads one whole-number field; returns the fault, or empty.
std::string ReadInt(const json& row, const char* key, int& out) {
    const auto it = row.find(key);
    if (it == row.end()) return std::string("missing \"") + key + "\"";
    if (!it->is_number()) return std::string("\"") + key + "\" is not a number";
    if (!it->is_number_integer()) return std::string("\"") + key + "\" is not a whole number";
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                          : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return std::string("\"") + key + "\" is out of range";
    out = static_cast<int>(it->get<std::int64_t>());
    return {};
}

std::string ReadFloat(const json& row, const char* key, float& out) {
    const auto it = row.find(key);
    if (it == row.end()) return std::string("missing \"") + key + "\"";
    if (!it->is_number()) return std::string("\"") + key + "\" is not a number";
    out = it->get<float>();
    return {};
}

std::string CheckSide(const char* key, int value) {
    if (value >= 1 && value <= kMaxBoardSide) return {};
    return std::string("\"") + key + "\" is " + std::to_string(value) + ", expected 1 to " +
           std::to_string(kMaxBoardSide);
}

// Reads and checks one row; returns the fault, or empty.
std::string ReadRow(const json& item, LineData& row) {
    if (!item.is_object()) return "not an object";
    for (const auto& fault : {ReadInt(item, "Level", row.Level), ReadInt(item, "Row", row.Row),
                              ReadInt(item, "Col", row.Col),
                              ReadFloat(item, "TileScale", row.TileScale),
                              ReadInt(item, "TimeCountdown", row.TimeCountdown)}) {
        if (!fault.empty()) return fault;
    }
    for (const auto& fault : {CheckSide("Row", row.Row), CheckSide("Col", row.Col)}) {
        if (!fault.empty()) return fault;
    }
    const int cells = row.Row * row.Col;
    const std::string size = "Row " + std::to_string(row.Row) + " x Col " + std::to_string(row.Col) +
                             " = " + std::to_string(cells) + " cells";
    // The deal hands out tiles in pairs and needs at least one group of four cells.
    if (cells < 4) return size + ", fewer than 4";
    if (cells % 2 != 0) return size + ", an odd number";
    if (!(row.TileScale > 0.0f)) return "\"TileScale\" is " + item["TileScale"].dump() + ", not above 0";
    if (!std::isfinite(row.TileScale)) return "\"TileScale\" is " + item["TileScale"].dump() + ", too large";
    if (row.TimeCountdown <= 0) {
        return "\"TimeCountdown\" is " + std::to_string(row.TimeCountdown) + ", not above 0";
    }
    return {};
}

LevelTableLoad Fail(std::string_view fileName, const std::string& fault) {
    return LevelTableLoad{{}, std::string(fileName) + ": " + fault};
}

}  // namespace

LevelTableLoad ParseLevelTable(std::string_view text, std::string_view fileName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Any fault of the parser, a number too large for a double included. Keep "parse error at
        // line L, column C: ..." or "number overflow parsing '1e400'" and drop the library's tag.
        std::string what = e.what();
        const auto tag = what.find("] ");
        if (tag != std::string::npos) what.erase(0, tag + 2);
        // The parser quotes what it read: a 5000-digit number is shown by its start.
        constexpr std::size_t kLongest = 160;
        if (what.size() > kLongest) what = what.substr(0, kLongest) + "...";
        return Fail(fileName, "not valid JSON: " + what);
    }
    const auto data = doc.is_object() ? doc.find("Data") : doc.end();
    if (!doc.is_object() || data == doc.end() || !data->is_array()) {
        return Fail(fileName, "expected an object with a \"Data\" list of rows");
    }
    if (data->empty()) return Fail(fileName, "the table has no rows");

    GridData table;
    table.Data.reserve(data->size());
    for (std::size_t i = 0; i < data->size(); ++i) {
        LineData row;
        const std::string fault = ReadRow((*data)[i], row);
        if (!fault.empty()) {
            std::string where = "row " + std::to_string(i + 1);
            const json& item = (*data)[i];
            if (item.is_object() && item.contains("Level") && item["Level"].is_number_integer()) {
                where += " (Level " + std::to_string(item["Level"].get<std::int64_t>()) + ")";
            }
            return Fail(fileName, where + ": " + fault);
        }
        table.Data.push_back(row);
    }
    return LevelTableLoad{std::move(table), {}};
}

LevelTableLoad LoadLevelTable(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Only a regular file: a FIFO would block the start for ever and a device never ends.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) return Fail(name, "cannot be read: " + error.message());
    if (std::filesystem::is_directory(status)) return Fail(name, "is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) return Fail(name, "is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(name, "cannot be read");
    // Read in pieces and stop past the limit, so a file that grows while it is read is caught too.
    std::string text;
    char piece[64 * 1024];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxLevelTableBytes) {
            return Fail(name, "larger than the limit of " + std::to_string(kMaxLevelTableBytes / (1024 * 1024)) +
                                  " MB");
        }
    }
    if (in.bad()) return Fail(name, "cannot be read");
    return ParseLevelTable(text, name);
}

}  // namespace pawpath

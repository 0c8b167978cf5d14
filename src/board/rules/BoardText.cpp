/*
 * Turns a board into text and reads such text back one row at a time. The reader fills a board
 * whose size is already set, so its caller splits the lines and chooses the row. Cells are written
 * as their tokens are read, so a fault leaves the earlier cells of that row changed.
 */
#include "board/rules/BoardText.h"

#include <charconv>

namespace pawpath {
namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

}  // namespace

std::string FormatBoard(const Board& board) {
    std::string text;
    for (int r = 0; r < board.Rows(); ++r) {
        for (int c = 0; c < board.Cols(); ++c) {
            if (c > 0) text += ' ';
            text += board.IsEmpty(r, c) ? std::string(".") : std::to_string(board.At(r, c).AnimalIndex);
        }
        text += '\n';
    }
    return text;
}

std::string ParseBoardRow(std::string_view line, int row, Board& board) {
    int col = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::size_t end = i;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string_view token = line.substr(i, end - i);
        i = end;
        // Tested before any write, since the cell accessors do not check the column.
        if (col >= board.Cols()) {
            return "row " + std::to_string(row) + " has more than " + std::to_string(board.Cols()) +
                   " cells";
        }
        if (token == ".") {
            board.SetBlank({row, col});
            // SetBlank keeps the old animal, so it is cleared here to leave nothing of the board's
            // earlier content.
            board.At(row, col).AnimalIndex = 0;
        } else {
            int animal = -1;
            const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), animal);
            // from_chars stops at the first character that is not a digit: "7x" yields 7, and the
            // end pointer gives it away. "-0" would pass as 0 but for the test of the first
            // character.
            if (token[0] < '0' || token[0] > '9' || ec != std::errc{} || ptr != token.data() + token.size() || animal < 0 ||
                animal >= kAnimalCount) {
                return "cell " + std::to_string(row) + "," + std::to_string(col) + " is \"" +
                       std::string(token) + "\", expected \".\" or an animal index 0-" +
                       std::to_string(kAnimalCount - 1);
            }
            board.SetTile({row, col}, animal);
        }
        ++col;
    }
    if (col < board.Cols()) {
        return "row " + std::to_string(row) + " has " + std::to_string(col) + " cells, expected " +
               std::to_string(board.Cols());
    }
    return {};
}

}  // namespace pawpath

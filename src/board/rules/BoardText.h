#pragma once
// The plain text form of a board, shared by the probe and the tests: one line per row, tokens
// separated by blanks, "." for an empty cell, otherwise the animal index 0-36.
#include <string>
#include <string_view>

#include "board/rules/Board.h"

namespace pawpath {

// Rows() lines, each ending in '\n'.
std::string FormatBoard(const Board& board);

// Reads one row of exactly board.Cols() tokens into row `row`. On a fault leaves the row as it
// may be and returns what is wrong (empty when the row was read).
std::string ParseBoardRow(std::string_view line, int row, Board& board);

}  // namespace pawpath

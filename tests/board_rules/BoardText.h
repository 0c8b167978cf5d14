#pragma once
// Boards written as text in the tests: one string per row, "." for an empty cell, otherwise
// the animal index.
#include <gtest/gtest.h>

#include <vector>
#include <string>
#include <string_view>

#include "board/rules/Board.h"
#include "board/rules/BoardText.h"

namespace pawpath::test {

inline Board MakeBoard(const std::vector<std::string_view>& rows) {
    const std::string_view first = rows.empty() ? std::string_view{} : rows.front();
    int cols = 0;
    for (std::size_t i = 0; i < first.size();) {
        while (i < first.size() && first[i] == ' ') ++i;
        if (i == first.size()) break;
        ++cols;
        while (i < first.size() && first[i] != ' ') ++i;
    }
    Board board(static_cast<int>(rows.size()), cols);
    int r = 0;
    for (std::string_view row : rows) {
        const std::string fault = ParseBoardRow(row, r++, board);
        EXPECT_EQ(fault, "") << "in test board row \"" << row << "\"";
    }
    return board;
}

inline std::string Text(const Board& board) { return FormatBoard(board); }

}  // namespace pawpath::test

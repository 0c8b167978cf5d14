#pragma once
// Finding a connectable pair among the remaining tiles: the hint, and the stuck test that decides
// whether the board must be reshuffled. Both group the tiles by animal (groups in the order of
// their first tile, each group in board order) and test, within each group, every ordered pair
// of positions (a, b), a != b, with checkConnect in test mode, stopping at the first success.
#include <optional>
#include <span>
#include <vector>

#include "board/rules/Board.h"

namespace pawpath {

// In the game a failed test is not silent: it drops the current selection and removes the
// highlight of both tested tiles. The rules cannot touch either, so they collect the tested tiles
// of the failed tests for the caller to act on.
struct FailedTests {
    bool any = false;
    std::vector<CellPos> tiles;  // each tested tile once, in the order of its first failed test

    void Add(CellPos tile1, CellPos tile2);
};

// A connectable pair: first the partner that was found, then the tile the search started from.
std::optional<TilePair> PossiblePair(const Board& board, FailedTests* failed = nullptr);

// True when no two tiles of listRemain can be connected, which includes an empty list and one
// without two tiles of one animal.
bool isGameGetStuck(const Board& board, std::span<const CellPos> listRemain,
                    FailedTests* failed = nullptr);
bool isGameGetStuck(const Board& board, FailedTests* failed = nullptr);

// The search as first written, checkConnect on every pair in turn until one succeeds: the
// reference the faster search above must agree with, answer and failed tests alike.
std::optional<TilePair> PossiblePairTestingEveryPair(const Board& board, std::span<const CellPos> tiles,
                                                     FailedTests* failed = nullptr);

}  // namespace pawpath

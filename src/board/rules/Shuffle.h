#pragma once
// Mixing the animals over the occupied cells, and the check after the layout and after every
// removal that reshuffles a board on which no pair can be connected.
#include <span>
#include <string>

#include "board/rules/Board.h"
#include "board/rules/PairSearch.h"
#include "board/rules/RandomSource.h"

namespace pawpath {

// One pass: the first half of the list each exchange their animal with a tile drawn from the
// list that this pass has not touched yet. Which cells are occupied, and how many tiles each
// animal has, never changes.
void ShufflePass(Board& board, std::span<const CellPos> tiles, RandomSource rng);

// A board whose tiles form complete pairs and hold at least two tiles always has a pair that
// some pass connects, so this many passes only run out on a broken board.
inline constexpr int kMaxShufflePasses = 10000;

enum class StuckOutcome {
    Playable,     // some pair connects (after `shufflePasses` passes)
    Cleared,      // at most one tile is left: the level is over
    BrokenPairs,  // some animal has an odd number of tiles; nothing was shuffled
    GaveUp,       // the bound of passes ran out without a connectable pair
};

struct StuckCheck {
    StuckOutcome outcome = StuckOutcome::Playable;
    int shufflePasses = 0;  // each pass is one shuffle sound and one vibration in the game
    // Why the check stopped on a BrokenPairs or GaveUp board, as a line for the caller's error
    // log; empty otherwise.
    std::string diagnostic;
};

// Reshuffles, drawing from `rng`, while no pair can be connected. Does not loop forever: a board
// whose tiles do not form complete pairs, or one still stuck after maxPasses passes, is left as it
// is, and the answer says why in `diagnostic`. `failed` collects the tested tiles of every
// failed test.
StuckCheck CheckStuckThenShuffle(Board& board, RandomSource rng, FailedTests* failed = nullptr,
                                 int maxPasses = kMaxShufflePasses);

// Every animal stands on an even number of the remaining tiles.
bool FormsCompletePairs(const Board& board);

}  // namespace pawpath

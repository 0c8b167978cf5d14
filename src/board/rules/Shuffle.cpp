/*
 * Mixes animals among the occupied cells until some pair connects. The check settles finished and
 * unpairable boards first, because shuffling mends neither, then alternates a stuck test with one
 * pass. IsDirtyCheck on the cells is scratch space for a pass.
 */
#include "board/rules/Shuffle.h"

#include <array>

namespace pawpath {

void ShufflePass(Board& board, std::span<const CellPos> tiles, RandomSource rng) {
    const int length = static_cast<int>(tiles.size());
    int untouched = length;
    for (const CellPos& tile : tiles) {
        // Seven tiles take untouched through 7, 5, 3 and 1, so three exchanges happen and the
        // remaining tiles are passed over.
        if (untouched < 2) continue;
        board.At(tile).IsDirtyCheck = true;
        // Ends: after k exchanges at most 2k + 1 tiles are marked while untouched >= 2.
        CellPos partner;
        do {
            partner = tiles[static_cast<std::size_t>(rng.Range(0, length))];
        } while (board.At(partner).IsDirtyCheck);
        board.At(partner).IsDirtyCheck = true;
        std::swap(board.At(tile).AnimalIndex, board.At(partner).AnimalIndex);
        untouched -= 2;
    }
    // With every mark left set, the partner draw of the next pass would never end.
    for (const CellPos& tile : tiles) board.At(tile).IsDirtyCheck = false;
}

bool FormsCompletePairs(const Board& board) {
    std::array<int, kAnimalCount> count{};
    for (const CellPos& tile : board.RemainingTiles()) {
        const int animal = board.At(tile).AnimalIndex;
        if (animal < 0 || animal >= kAnimalCount) return false;
        ++count[static_cast<std::size_t>(animal)];
    }
    for (int n : count) {
        if (n % 2 != 0) return false;
    }
    return true;
}

StuckCheck CheckStuckThenShuffle(Board& board, RandomSource rng, FailedTests* failed, int maxPasses) {
    const std::vector<CellPos> tiles = board.RemainingTiles();
    // Must precede the pair test: one last tile is an odd count and would read as BrokenPairs.
    if (tiles.size() <= 1) return {StuckOutcome::Cleared, 0, {}};
    if (!FormsCompletePairs(board)) {
        return {StuckOutcome::BrokenPairs, 0,
                "Board check stopped: the " + std::to_string(tiles.size()) +
                    " remaining tiles do not form complete pairs"};
    }
    StuckCheck check;
    while (isGameGetStuck(board, tiles, failed)) {
        // Tested after the stuck test, so the board left by the last allowed pass still gets its
        // chance.
        if (check.shufflePasses >= maxPasses) {
            check.outcome = StuckOutcome::GaveUp;
            check.diagnostic = "Board check stopped: still no connectable pair after " +
                               std::to_string(check.shufflePasses) + " shuffle passes";
            return check;
        }
        ShufflePass(board, tiles, rng);
        ++check.shufflePasses;
    }
    return check;
}

}  // namespace pawpath

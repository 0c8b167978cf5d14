/*
 * Lists the pairs or partners that checkConnect can join on the current board and draws one at
 * random. The board is only read, so a choice holds only until the board changes; the caller's
 * generator advances with the draws.
 */
#include "board/rules/PairChoice.h"

#include "board/rules/PathSearch.h"

namespace pawpath {
namespace {

template <class T>
std::optional<T> PickOne(const std::vector<T>& options, std::mt19937_64& random) {
    if (options.empty()) return std::nullopt;
    // Both bounds are inclusive, and size() - 1 would wrap around on an empty list, hence the
    // return above.
    std::uniform_int_distribution<std::size_t> pick(0, options.size() - 1);
    return options[pick(random)];
}

}  // namespace

std::vector<TilePair> ConnectablePairs(const Board& board) {
    const std::vector<CellPos> tiles = board.RemainingTiles();
    std::vector<TilePair> pairs;
    for (std::size_t a = 0; a < tiles.size(); ++a) {
        for (std::size_t b = a + 1; b < tiles.size(); ++b) {
            if (board.At(tiles[a]).AnimalIndex != board.At(tiles[b]).AnimalIndex) continue;
            if (checkConnect(board, tiles[a], tiles[b]).Connected()) pairs.push_back({tiles[a], tiles[b]});
        }
    }
    return pairs;
}

std::optional<TilePair> ChoosePair(const Board& board, std::mt19937_64& random) {
    return PickOne(ConnectablePairs(board), random);
}

std::optional<CellPos> ChoosePartner(const Board& board, CellPos tile, std::mt19937_64& random) {
    std::vector<CellPos> partners;
    // Contains comes first so that IsEmpty sees only cells on the board. The emptiness test
    // matters because a blank cell can still hold an old AnimalIndex.
    if (!board.Contains(tile) || board.IsEmpty(tile)) return std::nullopt;
    for (const CellPos& other : board.RemainingTiles()) {
        if (other == tile || board.At(other).AnimalIndex != board.At(tile).AnimalIndex) continue;
        if (checkConnect(board, tile, other).Connected()) partners.push_back(other);
    }
    return PickOne(partners, random);
}

}  // namespace pawpath

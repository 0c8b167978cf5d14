#include "board/rules/PairSearch.h"

#include <algorithm>
#include <array>

#include "board/rules/PathSearch.h"

namespace pawpath {
namespace {

// The tiles of `tiles` grouped by animal, groups in the order of their first tile, each group in
// list order; the first success of `test` over the ordered pairs of a group ends the search.
template <class Test>
std::optional<TilePair> FirstInGroups(const Board& board, std::span<const CellPos> tiles, Test test) {
    std::vector<std::vector<CellPos>> groups;
    std::array<int, kAnimalCount> groupOf{};
    groupOf.fill(-1);
    for (const CellPos& tile : tiles) {
        const int animal = board.At(tile).AnimalIndex;
        // Animals outside the list cannot come from the deal; such a tile has no partner.
        if (animal < 0 || animal >= kAnimalCount) continue;
        int& group = groupOf[static_cast<std::size_t>(animal)];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(group)].push_back(tile);
    }
    for (const auto& group : groups) {
        for (std::size_t a = 0; a < group.size(); ++a) {
            for (std::size_t b = 0; b < group.size(); ++b) {
                if (a != b && test(group[a], group[b])) return TilePair{group[b], group[a]};
            }
        }
    }
    return std::nullopt;
}

auto TestConnect(const Board& board, FailedTests* failed) {
    return [&board, failed](CellPos tile1, CellPos tile2) {
        if (checkConnect(board, tile1, tile2).Connected()) return true;
        if (failed) failed->Add(tile1, tile2);
        return false;
    };
}

}  // namespace

void FailedTests::Add(CellPos tile1, CellPos tile2) {
    any = true;
    for (const CellPos& tile : {tile1, tile2}) {
        if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
    }
}

std::optional<TilePair> PossiblePair(const Board& board, FailedTests* failed) {
    const std::vector<CellPos> tiles = board.RemainingTiles();
    return FirstInGroups(board, tiles, TestConnect(board, failed));
}

bool isGameGetStuck(const Board& board, std::span<const CellPos> listRemain, FailedTests* failed) {
    return !FirstInGroups(board, listRemain, TestConnect(board, failed)).has_value();
}

bool isGameGetStuck(const Board& board, FailedTests* failed) {
    const std::vector<CellPos> tiles = board.RemainingTiles();
    return isGameGetStuck(board, tiles, failed);
}

}  // namespace pawpath

#include "board/rules/PairSearch.h"

#include <algorithm>
#include <array>

#include "board/rules/FreeSpans.h"
#include "board/rules/PathSearch.h"

namespace pawpath {
namespace {

// The tiles of `tiles` grouped by animal, groups in the order of their first tile, each group in
// list order; the first success of `test` over the ordered pairs of a group ends the search.
// Tests every pair: the plain form, for lists the faster search does not take.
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

// The same search and the same answer as FirstInGroups with TestConnect, without testing pair by
// pair. A tile whose four neighbours are tiles connects only to a neighbour, so its partners are
// looked up, not searched for; every other pair is tested with the board's free spans. The
// failed tests are those of the pairs before the answer, so their tiles follow from where the
// answer lies. Takes lists of distinct cells of a board that FreeSpans fits.
class GroupedSearch {
public:
    GroupedSearch(const Board& board, std::span<const CellPos> tiles)
        : board_(board), tiles_(tiles), spans_(board), place_(std::size_t(board.CellCount()), -1) {}

    // False when the list names a cell twice: the plain search must take it.
    bool Group() {
        std::array<int, kAnimalCount> count{};
        order_.fill(-1);
        int groups = 0;
        for (const CellPos& tile : tiles_) {
            const int animal = board_.At(tile).AnimalIndex;
            if (animal < 0 || animal >= kAnimalCount) continue;
            if (count[std::size_t(animal)]++ == 0) order_[std::size_t(groups++)] = animal;
        }
        groupCount_ = groups;
        int start = 0;
        for (int g = 0; g < groups; ++g) {
            const int animal = order_[std::size_t(g)];
            first_[std::size_t(animal)] = start;
            start += count[std::size_t(animal)];
        }
        members_.resize(std::size_t(start));
        std::array<int, kAnimalCount> filled{};
        for (const CellPos& tile : tiles_) {
            const int animal = board_.At(tile).AnimalIndex;
            if (animal < 0 || animal >= kAnimalCount) continue;
            int& place = place_[Index(tile)];
            if (place >= 0) return false;
            place = filled[std::size_t(animal)]++;
            members_[std::size_t(first_[std::size_t(animal)] + place)] = tile;
        }
        count_ = count;
        return true;
    }

    std::optional<TilePair> Find(FailedTests* failed) {
        for (int g = 0; g < groupCount_; ++g) {
            const int animal = order_[std::size_t(g)];
            const std::span<const CellPos> group(members_.data() + first_[std::size_t(animal)],
                                                 std::size_t(count_[std::size_t(animal)]));
            for (int a = 0; a < int(group.size()); ++a) {
                const int b = FirstPartner(group, a);
                if (b < 0) continue;
                if (failed) AddFailed(*failed, g, a, b);
                return TilePair{group[std::size_t(b)], group[std::size_t(a)]};
            }
        }
        if (failed) AddFailed(*failed, groupCount_, 0, 0);
        return std::nullopt;
    }

private:
    std::size_t Index(CellPos p) const { return std::size_t(p.Row) * std::size_t(board_.Cols()) + std::size_t(p.Column); }

    static bool Neighbours(CellPos p, CellPos q) { return std::abs(p.Row - q.Row) + std::abs(p.Column - q.Column) == 1; }

    // The first b != a whose test with group[a] succeeds, or -1.
    int FirstPartner(std::span<const CellPos> group, int a) const {
        const CellPos tile = group[std::size_t(a)];
        if (spans_.Enclosed(tile)) {
            int best = -1;
            const int animal = board_.At(tile).AnimalIndex;
            for (const CellPos step : {CellPos{-1, 0}, CellPos{1, 0}, CellPos{0, -1}, CellPos{0, 1}}) {
                const CellPos n{tile.Row + step.Row, tile.Column + step.Column};
                if (board_.At(n).AnimalIndex != animal) continue;
                const int b = place_[Index(n)];
                if (b >= 0 && (best < 0 || b < best)) best = b;
            }
            return best;
        }
        for (int b = 0; b < int(group.size()); ++b) {
            if (b == a) continue;
            const CellPos other = group[std::size_t(b)];
            if (spans_.Enclosed(other) ? Neighbours(tile, other) : spans_.Connects(tile, other)) return b;
        }
        return -1;
    }

    // The tiles of every failed test before the answer at (a, b) of group g, each once, in the
    // order of its first failed test, after those `failed` already holds: every pair of a group
    // before g, and in g the pairs before (a, b).
    void AddFailed(FailedTests& failed, int g, int a, int b) const {
        std::vector<bool> seen(std::size_t(board_.CellCount()), false);
        for (const CellPos& p : failed.tiles) seen[Index(p)] = true;
        const auto add = [&](std::span<const CellPos> tiles) {
            for (const CellPos& p : tiles) {
                if (!seen[Index(p)]) {
                    seen[Index(p)] = true;
                    failed.tiles.push_back(p);
                }
            }
            failed.any = failed.any || !tiles.empty();
        };
        for (int k = 0; k <= g && k < groupCount_; ++k) {
            const int animal = order_[std::size_t(k)];
            const std::span<const CellPos> group(members_.data() + first_[std::size_t(animal)],
                                                 std::size_t(count_[std::size_t(animal)]));
            if (group.size() < 2) continue;
            if (k < g || a > 0) {
                add(group);  // the pairs (0, 1), (0, 2) ... bring in every tile, in group order
            } else if (b >= 2) {
                add(group.first(std::size_t(b)));  // (0, 1) ... (0, b - 1)
            }
        }
    }

    const Board& board_;
    std::span<const CellPos> tiles_;
    FreeSpans spans_;
    std::vector<int> place_;  // per cell: its place in its group, -1 when not in the list
    std::vector<CellPos> members_;  // the groups one after another
    std::array<int, kAnimalCount> order_{};  // the animals, in the order of their groups
    std::array<int, kAnimalCount> first_{};  // per animal: where its group starts in members_
    std::array<int, kAnimalCount> count_{};
    int groupCount_ = 0;
};

std::optional<TilePair> FirstConnectable(const Board& board, std::span<const CellPos> tiles, FailedTests* failed) {
    if (FreeSpans::Fits(board)) {
        GroupedSearch search(board, tiles);
        if (search.Group()) return search.Find(failed);
    }
    return FirstInGroups(board, tiles, TestConnect(board, failed));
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
    return FirstConnectable(board, tiles, failed);
}

bool isGameGetStuck(const Board& board, std::span<const CellPos> listRemain, FailedTests* failed) {
    return !FirstConnectable(board, listRemain, failed).has_value();
}

bool isGameGetStuck(const Board& board, FailedTests* failed) {
    const std::vector<CellPos> tiles = board.RemainingTiles();
    return isGameGetStuck(board, tiles, failed);
}

std::optional<TilePair> PossiblePairTestingEveryPair(const Board& board, std::span<const CellPos> tiles,
                                                     FailedTests* failed) {
    return FirstInGroups(board, tiles, TestConnect(board, failed));
}

}  // namespace pawpath

/*
 * Deals animals by pairing the earliest free cell with a randomly drawn later one, both getting an
 * id drawn from a small list that is refilled when it runs out. Since all choices come from the
 * generator, adding, dropping or reordering a draw changes the board a seed gives.
 */
#include "board/rules/Deal.h"

#include <algorithm>

namespace pawpath {
namespace {

void FillIds(std::vector<int>& ids, int count, int firstAnimal, RandomSource rng) {
    for (int i = 0; i < count; ++i) ids.push_back(rng.Range(firstAnimal, kAnimalCount));
}

}  // namespace

int DrawLevelColor(RandomSource rng) { return rng.Range(1, Max_TileColor + 1); }

AnimalDeal DealAnimals(int rows, int cols, RandomSource rng) {
    const int n = std::max(rows, 0) * std::max(cols, 0);
    const int quarter = n / 4;
    AnimalDeal deal;
    deal.animals.assign(static_cast<std::size_t>(n), 0);

    std::vector<int> ids;
    if (n >= 4) FillIds(ids, quarter, 0, rng);

    std::vector<int> remaining(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) remaining[static_cast<std::size_t>(i)] = i;
    const auto take = [&remaining](std::size_t at) {
        const int cell = remaining[at];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
        return cell;
    };
    const auto pos = [cols](int cell) { return CellPos{cell / cols, cell % cols}; };

    while (!remaining.empty()) {
        int id;
        if (ids.empty()) {
            id = rng.Range(0, kAnimalCount);  // only on boards under 4 cells
        } else {
            id = ids[static_cast<std::size_t>(rng.Range(0, static_cast<int>(ids.size())))];
            // Removes the first entry equal to id, not necessarily the drawn one: from {3, 7, 3}
            // with index 2 drawn, {7, 3} remains. That order decides what later draws pick.
            ids.erase(std::find(ids.begin(), ids.end(), id));
            // The refill follows at once, even after the last pair: 16 cells make 8 pairs from
            // lists of 4, so the second refill goes unused but still draws 4 numbers.
            if (ids.empty() && n >= 4) FillIds(ids, n < 8 ? 1 : quarter, 1, rng);
        }
        const int first = take(0);
        deal.animals[static_cast<std::size_t>(first)] = id;
        if (remaining.empty()) break;
        const int partner =
            take(static_cast<std::size_t>(rng.Range(0, static_cast<int>(remaining.size()))));
        deal.animals[static_cast<std::size_t>(partner)] = id;
        deal.pairs.push_back({pos(first), pos(partner)});
    }
    return deal;
}

Board DealBoard(int rows, int cols, RandomSource rng) {
    Board board(rows, cols);
    const AnimalDeal deal = DealAnimals(rows, cols, rng);
    // A board without cells skips the loop, so the division by Cols() never meets zero.
    for (int i = 0; i < board.CellCount(); ++i) {
        board.SetTile({i / board.Cols(), i % board.Cols()}, deal.animals[static_cast<std::size_t>(i)]);
    }
    return board;
}

}  // namespace pawpath

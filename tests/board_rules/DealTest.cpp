#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "board/rules/Deal.h"
#include "board/rules/Shuffle.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

struct DealCase {
    int rows, cols;
    int firstFillPairs;  // pairs whose animal comes from the first fill (one id per four cells)
};

// Pairs are complete and cover the board; each pair starts at the earliest cell not yet dealt;
// only the first fill may hand out animal 0, and over many deals it does.
TEST(BoardDeal, DealsPairsInRowMajorOrderAndRefillsWithoutAnimalZero) {
    for (const DealCase& c : {DealCase{2, 2, 1}, DealCase{2, 3, 1}, DealCase{2, 5, 2},
                              DealCase{4, 4, 4}, DealCase{12, 8, 24}}) {
        const int n = c.rows * c.cols;
        bool firstFillGaveZero = false;
        for (std::uint64_t seed = 1; seed <= 600; ++seed) {
            Random::Seed(seed);
            const AnimalDeal deal = DealAnimals(c.rows, c.cols, Random::Shared());
            ASSERT_EQ(static_cast<int>(deal.animals.size()), n);
            ASSERT_EQ(static_cast<int>(deal.pairs.size()), n / 2);
            std::vector<bool> dealt(static_cast<std::size_t>(n), false);
            for (std::size_t k = 0; k < deal.pairs.size(); ++k) {
                const int first = deal.pairs[k].first.Row * c.cols + deal.pairs[k].first.Column;
                const int partner = deal.pairs[k].second.Row * c.cols + deal.pairs[k].second.Column;
                const auto earliest = std::find(dealt.begin(), dealt.end(), false) - dealt.begin();
                ASSERT_EQ(first, earliest) << c.rows << "x" << c.cols << " seed " << seed;
                ASSERT_FALSE(dealt[static_cast<std::size_t>(partner)]);
                ASSERT_NE(first, partner);
                dealt[static_cast<std::size_t>(first)] = dealt[static_cast<std::size_t>(partner)] = true;
                const int animal = deal.animals[static_cast<std::size_t>(first)];
                ASSERT_EQ(deal.animals[static_cast<std::size_t>(partner)], animal);
                ASSERT_GE(animal, 0);
                ASSERT_LT(animal, kAnimalCount);
                if (static_cast<int>(k) >= c.firstFillPairs) {
                    ASSERT_NE(animal, 0) << "refill drew animal 0 on " << c.rows << "x" << c.cols;
                } else if (animal == 0) {
                    firstFillGaveZero = true;
                }
            }
        }
        EXPECT_TRUE(firstFillGaveZero) << "the first fill never drew animal 0 on " << c.rows << "x" << c.cols;
    }
}

TEST(BoardDeal, ASeedReproducesTheBoardAndItsColour) {
    Random::Seed(42);
    const int colour = DrawLevelColor(Random::Shared());
    const Board board = DealBoard(8, 6, Random::Shared());
    Random::Seed(42);
    EXPECT_EQ(DrawLevelColor(Random::Shared()), colour);
    EXPECT_EQ(DealBoard(8, 6, Random::Shared()), board);
    EXPECT_EQ(board.TileCount(), 48);
}

// A battle deals from a stream of its own: the same seed gives the same board and shuffle as
// the shared stream seeded alike, and the shared stream is not drawn from.
TEST(BoardDeal, AnOwnStreamDealsLikeTheSharedOneAndLeavesItAlone) {
    Random::Seed(9);
    const Board shared = DealBoard(6, 8, Random::Shared());
    const std::vector<CellPos> tiles = shared.RemainingTiles();
    Board sharedShuffled = shared;
    ShufflePass(sharedShuffled, tiles, Random::Shared());

    Random::Seed(77);
    const std::uint32_t nextShared = RandomStream(77).Next();
    RandomStream own(9);
    const Board dealt = DealBoard(6, 8, own);
    Board ownShuffled = dealt;
    ShufflePass(ownShuffled, tiles, own);
    EXPECT_EQ(dealt, shared);
    EXPECT_EQ(ownShuffled, sharedShuffled);
    EXPECT_EQ(Random::Next(), nextShared);
}

TEST(BoardDeal, LevelColourIsOneToFive) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(DrawLevelColor(Random::Shared()));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace pawpath

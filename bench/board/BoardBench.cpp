// Speed of the board's rules on the largest board of the level table, full of tiles: the
// connection test, the stuck test and the layout of a fresh board; and, beside the connection
// test, a plain breadth-first search for the same rule to compare with, both with fresh buffers
// on every call and with buffers kept (the fair baseline). Then the largest board the loader
// accepts, 50 x 50: the stuck test at its worst (nothing connects), the hint beside the plain
// search it replaced, and the deal.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "board/rules/BoardGeometry.h"
#include "board/rules/BoardText.h"
#include "board/rules/BreadthFirstPath.h"
#include "board/rules/Deal.h"
#include "board/levels/LevelTableLoader.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"
#include "board/rules/Shuffle.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

const LineData& LargestRow() {
    static const LineData row = [] {
        const LevelTableLoad load =
            LoadLevelTable(std::filesystem::path(PAWPATH_ASSETS_DIR) / "levels.json");
        if (!load.Ok()) {
            std::cerr << load.error << '\n';
            std::exit(2);
        }
        LineData largest = load.table.Data.front();
        for (const LineData& r : load.table.Data) {
            if (r.Row * r.Col > largest.Row * largest.Col) largest = r;
        }
        return largest;
    }();
    return row;
}

// A dealt board of the largest size, made playable as the layout leaves it.
const Board& FullBoard() {
    static const Board board = [] {
        Random::Seed(1);
        Board b = DealBoard(LargestRow().Row, LargestRow().Col, Random::Shared());
        CheckStuckThenShuffle(b, Random::Shared());
        return b;
    }();
    return board;
}

// The same board after half of its pairs were taken off at random, as in the middle of a level.
const Board& HalfClearedBoard() {
    static const Board board = [] {
        Random::Seed(2);
        Board b = FullBoard();
        for (int removed = 0; removed < b.CellCount() / 2;) {
            const auto tiles = b.RemainingTiles();
            const CellPos t = tiles[static_cast<std::size_t>(Random::Range(0, static_cast<int>(tiles.size())))];
            for (const CellPos& other : tiles) {
                if (!(other == t) && b.At(other).AnimalIndex == b.At(t).AnimalIndex) {
                    b.SetBlank(t);
                    b.SetBlank(other);
                    removed += 2;
                    break;
                }
            }
        }
        return b;
    }();
    return board;
}

// A full 12 x 8 board with complete pairs on which no pair connects: the stuck test must try
// every pair of every group.
const Board& StuckFullBoard() {
    static const Board board = [] {
        const char* rows[] = {
            "12 19 33 32 6 18 16 27", "4 5 14 26 22 4 14 13",   "11 35 34 15 28 0 28 23",
            "1 12 13 30 25 15 36 9",  "13 11 20 25 13 18 17 18", "3 10 31 10 32 33 23 22",
            "27 34 29 4 17 26 29 3",  "23 24 25 30 33 4 33 0",   "30 23 21 5 3 2 9 26",
            "2 24 34 31 25 35 7 16",  "8 34 27 8 21 27 30 6",    "36 26 3 7 1 20 18 19"};
        Board b(12, 8);
        for (int r = 0; r < 12; ++r) ParseBoardRow(rows[r], r, b);
        return b;
    }();
    return board;
}

// Every ordered pair of two tiles of one animal: what the stuck test and the hint ask.
std::vector<TilePair> SameAnimalPairs(const Board& board) {
    std::vector<TilePair> pairs;
    const auto tiles = board.RemainingTiles();
    for (const CellPos& a : tiles) {
        for (const CellPos& b : tiles) {
            if (!(a == b) && board.At(a).AnimalIndex == board.At(b).AnimalIndex) pairs.push_back({a, b});
        }
    }
    return pairs;
}

template <class Connect>
void RunPairs(benchmark::State& state, const Board& board, Connect connect) {
    const std::vector<TilePair> pairs = SameAnimalPairs(board);
    std::size_t i = 0;
    int connected = 0;
    for (auto _ : state) {
        const TilePair& p = pairs[i];
        const bool ok = connect(board, p.first, p.second);
        benchmark::DoNotOptimize(ok);
        connected += ok;
        if (++i == pairs.size()) i = 0;
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["connected%"] = 100.0 * connected / static_cast<double>(state.iterations());
}

bool ByThreeSearches(const Board& b, CellPos t1, CellPos t2) { return checkConnect(b, t1, t2).Connected(); }

void BM_CheckConnectTest_Full(benchmark::State& state) { RunPairs(state, FullBoard(), ByThreeSearches); }
void BM_BreadthFirst_Full(benchmark::State& state) {
    RunPairs(state, FullBoard(), ConnectsWithinThreeSegments);
}
void BM_CheckConnectTest_HalfCleared(benchmark::State& state) {
    RunPairs(state, HalfClearedBoard(), ByThreeSearches);
}
void BM_BreadthFirst_HalfCleared(benchmark::State& state) {
    RunPairs(state, HalfClearedBoard(), ConnectsWithinThreeSegments);
}

void BM_BreadthFirstReusingBuffers_Full(benchmark::State& state) {
    BreadthFirstSearch search;
    RunPairs(state, FullBoard(), [&search](const Board& b, CellPos t1, CellPos t2) {
        return search.FewestSegments(b, t1, t2) != 0;
    });
}
void BM_BreadthFirstReusingBuffers_HalfCleared(benchmark::State& state) {
    BreadthFirstSearch search;
    RunPairs(state, HalfClearedBoard(), [&search](const Board& b, CellPos t1, CellPos t2) {
        return search.FewestSegments(b, t1, t2) != 0;
    });
}

void BM_isGameGetStuck_FullDealt(benchmark::State& state) {
    const Board& board = FullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(isGameGetStuck(board));
}

void BM_isGameGetStuck_FullStuck(benchmark::State& state) {
    const Board& board = StuckFullBoard();
    if (!isGameGetStuck(board)) state.SkipWithError("the stuck board connects");
    for (auto _ : state) benchmark::DoNotOptimize(isGameGetStuck(board));
}

// The model's part of laying out a level: colour, cell positions, deal, and the stuck check
// with its shuffles. No objects and no pictures.
void BM_LayoutLargestLevel(benchmark::State& state) {
    const LineData& row = LargestRow();
    Random::Seed(3);
    for (auto _ : state) {
        const int colour = DrawLevelColor(Random::Shared());
        const BoardGeometry geometry = BoardGeometry::ForTile(1.0f, 1.12f, 1.0f, row.TileScale, row.Row, row.Col);
        float sum = 0.0f;
        for (int r = 0; r < row.Row; ++r) {
            for (int c = 0; c < row.Col; ++c) sum += geometry.CellX(c) + geometry.CellY(r);
        }
        Board board = DealBoard(row.Row, row.Col, Random::Shared());
        const StuckCheck check = CheckStuckThenShuffle(board, Random::Shared());
        benchmark::DoNotOptimize(colour);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(check);
    }
    state.counters["cells"] = row.Row * row.Col;
}

constexpr int kLargestSide = 50;

// 50 x 50 with nothing connectable: a block of 36 x 37 tiles, no two neighbours alike and every
// edge of the block of distinct animals, so every pair of every group is asked.
const Board& StuckLargestBoard() {
    static const Board board = [] {
        Board b(kLargestSide, kLargestSide);
        for (int r = 0; r < kLargestSide; ++r) {
            for (int c = 0; c < kLargestSide; ++c) {
                const int br = r - 7, bc = c - 6;
                if (br >= 0 && br < 36 && bc >= 0 && bc < 37) {
                    b.SetTile({r, c}, (2 * br + bc) % kAnimalCount);
                } else {
                    b.SetBlank({r, c});
                }
            }
        }
        return b;
    }();
    return board;
}

// A dealt 50 x 50 board with a quarter of its tiles taken off at random.
const Board& DealtLargestBoard() {
    static const Board board = [] {
        RandomStream rng(4);
        Board b = DealBoard(kLargestSide, kLargestSide, rng);
        for (const CellPos& p : b.RemainingTiles()) {
            if (rng.Range(0, 4) == 0) b.SetBlank(p);
        }
        return b;
    }();
    return board;
}

void BM_isGameGetStuck_Largest_Stuck(benchmark::State& state) {
    const Board& board = StuckLargestBoard();
    for (auto _ : state) benchmark::DoNotOptimize(isGameGetStuck(board));
}
void BM_isGameGetStuck_Largest_Stuck_EveryPair(benchmark::State& state) {
    const Board& board = StuckLargestBoard();
    const auto tiles = board.RemainingTiles();
    for (auto _ : state) benchmark::DoNotOptimize(PossiblePairTestingEveryPair(board, tiles));
}
// With a tile selected the failed tests are collected too.
void BM_isGameGetStuck_Largest_Stuck_CollectingFailedTests(benchmark::State& state) {
    const Board& board = StuckLargestBoard();
    for (auto _ : state) {
        FailedTests failed;
        benchmark::DoNotOptimize(isGameGetStuck(board, &failed));
    }
}
void BM_PossiblePair_Largest_Dealt(benchmark::State& state) {
    const Board& board = DealtLargestBoard();
    for (auto _ : state) benchmark::DoNotOptimize(PossiblePair(board));
}
void BM_PossiblePair_Largest_Dealt_EveryPair(benchmark::State& state) {
    const Board& board = DealtLargestBoard();
    const auto tiles = board.RemainingTiles();
    for (auto _ : state) benchmark::DoNotOptimize(PossiblePairTestingEveryPair(board, tiles));
}
void BM_DealAnimals_Largest(benchmark::State& state) {
    RandomStream rng(6);
    for (auto _ : state) benchmark::DoNotOptimize(DealAnimals(kLargestSide, kLargestSide, rng));
}
// Deal and stuck check with its shuffles, as the layout runs them.
void BM_DealAndCheck_Largest(benchmark::State& state) {
    RandomStream rng(8);
    for (auto _ : state) {
        Board board = DealBoard(kLargestSide, kLargestSide, rng);
        benchmark::DoNotOptimize(CheckStuckThenShuffle(board, rng));
    }
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_CheckConnectTest_Full)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BreadthFirst_Full)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckConnectTest_HalfCleared)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BreadthFirst_HalfCleared)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BreadthFirstReusingBuffers_Full)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BreadthFirstReusingBuffers_HalfCleared)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_isGameGetStuck_FullDealt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_isGameGetStuck_FullStuck)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayoutLargestLevel)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_isGameGetStuck_Largest_Stuck)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_isGameGetStuck_Largest_Stuck_EveryPair)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_isGameGetStuck_Largest_Stuck_CollectingFailedTests)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PossiblePair_Largest_Dealt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PossiblePair_Largest_Dealt_EveryPair)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealAnimals_Largest)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealAndCheck_Largest)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawpath

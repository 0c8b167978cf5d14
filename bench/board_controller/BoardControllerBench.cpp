// The board controller on the largest board of the level table, in a live engine scene with
// stand-in pictures (no textures): laying out a level (InitMap: objects, colours, deal, stuck
// check), the connection test through the controller with a plain breadth-first search for the
// same rule beside it, and the stuck test over a full board.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "StandInSprites.h"
#include "board/GameManagerOffline.h"
#include "board/rules/BreadthFirstPath.h"
#include "board/rules/Deal.h"
#include "board/levels/LevelTableLoader.h"
#include "board/rules/Shuffle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "scenes/GameOfflineBoard.h"

namespace pawpath {
namespace {

// Nothing to hear or feel in a benchmark.
class QuietEffects : public BoardEffects {
public:
    void PlaySound(std::string_view) override {}
    void Vibrate(EVibrationType) override {}
    void LogEvent(std::string_view) override {}
};

const GridData& Levels() {
    static const GridData table = [] {
        const LevelTableLoad load = LoadLevelTable(std::filesystem::path(PAWPATH_ASSETS_DIR) / "levels.json");
        if (!load.Ok()) {
            std::cerr << load.error << '\n';
            std::exit(2);
        }
        return load.table;
    }();
    return table;
}

const LineData& LargestRow() {
    static const LineData row = [] {
        LineData largest = Levels().Data.front();
        for (const LineData& r : Levels().Data)
            if (r.Row * r.Col > largest.Row * largest.Col) largest = r;
        return largest;
    }();
    return row;
}

// One engine with the board scene, fresh for each benchmark.
class BoardScene {
public:
    BoardScene() {
        Log::SetEchoToStderr(false);
        SceneManager::Register("GameOffline", [] { BuildGameOfflineBoard(Levels(), test::StandInSprite); });
        SceneManager::Register("Empty", [] {});
    }

    // Builds the scene (objects only: nothing laid out yet).
    GameManagerOffline& Fresh() {
        SceneManager::LoadScene("Empty");
        SceneManager::LoadScene("GameOffline");
        engine_.Step(1.0f / 60.0f);
        GameManagerOffline& board = *GameManagerOffline::Instance();
        board.effects = std::make_shared<QuietEffects>();
        board._CData = LargestRow();
        board._currentLevel = LargestRow().Level;
        return board;
    }

private:
    Engine engine_;
};

// A full board of the largest size on which no pair connects: every same-animal pair is tried.
Board StuckFullBoard() {
    Random::Seed(11);
    Board board = DealBoard(LargestRow().Row, LargestRow().Col, Random::Shared());
    const std::vector<CellPos> tiles = board.RemainingTiles();
    while (!isGameGetStuck(board)) ShufflePass(board, tiles, Random::Shared());
    return board;
}

void BM_InitMap_LargestLevel(benchmark::State& state) {
    BoardScene scene;
    Random::Seed(3);
    for (auto _ : state) {
        state.PauseTiming();
        GameManagerOffline& board = scene.Fresh();
        state.ResumeTiming();
        board.InitMap();
        benchmark::DoNotOptimize(board.BoardModel().TileCount());
    }
    state.counters["cells"] = LargestRow().Row * LargestRow().Col;
}

// Every ordered pair of tiles of one animal, as the stuck test and the hint ask them.
std::vector<TilePair> SameAnimalPairs(const Board& board) {
    std::vector<TilePair> pairs;
    const auto tiles = board.RemainingTiles();
    for (const CellPos& a : tiles)
        for (const CellPos& b : tiles)
            if (!(a == b) && board.At(a).AnimalIndex == board.At(b).AnimalIndex) pairs.push_back({a, b});
    return pairs;
}

template <class Connect>
void RunPairs(benchmark::State& state, Connect connect) {
    BoardScene scene;
    Random::Seed(5);
    GameManagerOffline& board = scene.Fresh();
    board.InitMap();
    const std::vector<TilePair> pairs = SameAnimalPairs(board.BoardModel());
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

void BM_ControllerCheckConnectTest_Full(benchmark::State& state) {
    RunPairs(state, [](GameManagerOffline& board, CellPos a, CellPos b) {
        return board.checkConnect(*board.TileAt(a), *board.TileAt(b), false);
    });
}

void BM_BreadthFirst_Full(benchmark::State& state) {
    RunPairs(state, [](GameManagerOffline& board, CellPos a, CellPos b) {
        return ConnectsWithinThreeSegments(board.BoardModel(), a, b);
    });
}

void BM_ControllerIsGameGetStuck_FullStuck(benchmark::State& state) {
    BoardScene scene;
    Random::Seed(7);
    GameManagerOffline& board = scene.Fresh();
    board.InitMap();
    board.SetBoardContent(StuckFullBoard());
    const std::vector<AnimalTileOffline*> remaining = board.RemainingTiles();
    if (!board.isGameGetStuck(remaining)) state.SkipWithError("the stuck board connects");
    for (auto _ : state) benchmark::DoNotOptimize(board.isGameGetStuck(remaining));
    state.counters["tiles"] = static_cast<double>(remaining.size());
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_InitMap_LargestLevel)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControllerCheckConnectTest_Full)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BreadthFirst_Full)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ControllerIsGameGetStuck_FullStuck)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawpath

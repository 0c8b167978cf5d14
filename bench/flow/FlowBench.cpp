// The board scene of the running game on the largest level of the table, headless at 750 x 1334
// or at the phone size PAWPATH_BENCH_SCREEN names (e.g. 1440x3120):
// time per frame (update, whole; mean, median and 99th percentile) and heap allocations per frame, counting C++ allocations
// and SDL's own, while the clock runs untouched and while the autoplay bot plays at its human
// pace (matches, path lines, slides, the score counting up). A board nearly cleared is dealt
// again between measurements, so no scene load falls inside one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "AllocationCount.h"
#include "CountingMain.h"
#include "app/App.h"
#include "board/GameManagerOffline.h"
#include "bot/Autoplay.h"
#include "core/CommonDefine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/sdl/Input.h"

namespace pawpath {
namespace {

using bench::CppAllocations;
using bench::SdlAllocations;

constexpr int kLargestLevel = 97;  // 12 x 8, the most tiles of the table
constexpr int kFewestTiles = 16;   // below this the board is dealt again

struct Stage {
    std::unique_ptr<App> app;
    std::unique_ptr<Autoplay> bot;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

GameManagerOffline& Board() { return *FindObjectOfType<GameManagerOffline>(); }

// Loads the largest level afresh and plays until the bot has the clock running.
void DealAgain(Stage& s) {
    CommonDefine::CurrentLevel(kLargestLevel);
    SceneManager::LoadScene("GameOffline");
    for (int i = 0; i < 120; ++i) {
        s.bot->Tick();
        s.app->Frame();
    }
}

Stage& Ready() {
    Stage& s = TheStage();
    if (s.app) return s;
    Log::SetEchoToStderr(false);
    Options o;
    o.headless = true;
    o.fixedDt = 1.0f / 60;
    o.seed = 1;
    o.scene = "GameOffline";
    o.sceneGiven = true;
    o.dataDir = (std::filesystem::temp_directory_path() / "pawpath-bench-flow").string();
    if (const char* screen = std::getenv("PAWPATH_BENCH_SCREEN")) {
        if (std::sscanf(screen, "%dx%d", &o.screenWidth, &o.screenHeight) != 2 || o.screenWidth <= 0 ||
            o.screenHeight <= 0) {
            std::fprintf(stderr, "PAWPATH_BENCH_SCREEN: \"%s\" is not WIDTHxHEIGHT\n", screen);
            std::exit(2);
        }
    }
    s.app = std::make_unique<App>(o);
    if (s.app->Start() != 0) std::abort();
    App* app = s.app.get();
    s.bot = std::make_unique<Autoplay>(
        [app](sdl::InputType type, sdl::PointF at) { app->Input().InjectPointer(type, at); },
        [](const std::string&) {}, 1);
    DealAgain(s);
    return s;
}

// Keeps the measured frames on a board in play: a nearly cleared one is dealt again with the
// timing and the counting paused.
void KeepPlaying(benchmark::State& state, Stage& s) {
    GameManagerOffline& board = Board();
    // Untouched, the clock would run out: it is wound back well before.
    if (board._timeCount() < 30) board.SetTimeLeft(board._levelTimeCountDown());
    if (board.BoardModel().TileCount() >= kFewestTiles && board._canTouch()) return;
    state.PauseTiming();
    DealAgain(s);
    state.ResumeTiming();
}

// What the bot and the bench do between frames is not the game's: its allocations are set aside.
class SetAside {
public:
    SetAside(long long& cpp, long long& sdl) : cpp_(cpp), sdl_(sdl), cppAt_(CppAllocations()), sdlAt_(SdlAllocations()) {}
    ~SetAside() {
        cpp_ += CppAllocations() - cppAt_;
        sdl_ += SdlAllocations() - sdlAt_;
    }

private:
    long long& cpp_;
    long long& sdl_;
    long long cppAt_, sdlAt_;
};

constexpr std::size_t kMostFrames = 1 << 16;

// Nearest rank, as the game's --stats line counts.
double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

void Report(benchmark::State& state, long long frames, long long cpp, long long sdl, long long cppFrames) {
    state.counters["new_per_frame"] = double(cpp) / double(frames);
    state.counters["sdl_alloc_per_frame"] = double(sdl) / double(frames);
    // The share of frames with any C++ allocation: those of a touch, a removal or a stuck check.
    state.counters["new_frames_share"] = double(cppFrames) / double(frames);
    state.counters["tiles"] = Board().BoardModel().TileCount();
}

// The bot plays at three touches a second; arg 0: the clock runs and nobody touches.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    Stage& s = Ready();
    const bool playing = state.range(0) == 1;
    long long cppSkipped = 0, sdlSkipped = 0;
    std::vector<double> milliseconds;
    milliseconds.reserve(kMostFrames);
    const long long cpp = CppAllocations(), sdl = SdlAllocations();
    long long frames = 0, cppFrames = 0;
    for (auto _ : state) {
        {
            SetAside aside(cppSkipped, sdlSkipped);
            if (playing) s.bot->Tick();
            KeepPlaying(state, s);
        }
        const long long before = CppAllocations();
        const auto start = std::chrono::steady_clock::now();
        step(*s.app);
        const auto end = std::chrono::steady_clock::now();
        if (milliseconds.size() < kMostFrames)
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cppFrames += CppAllocations() != before ? 1 : 0;
        ++frames;
    }
    Report(state, frames, CppAllocations() - cpp - cppSkipped, SdlAllocations() - sdl - sdlSkipped, cppFrames);
    state.counters["p50_ms"] = Percentile(milliseconds, 0.50);
    state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
}

void BM_BoardUpdate(benchmark::State& state) {
    Measure(state, [](App& app) { app.Update(); });
}
BENCHMARK(BM_BoardUpdate)->Arg(0)->Arg(1)->ArgNames({"bot"})->Unit(benchmark::kMicrosecond);

void BM_BoardFrame(benchmark::State& state) {
    Measure(state, [](App& app) { app.Frame(); });
}
BENCHMARK(BM_BoardFrame)->Arg(0)->Arg(1)->ArgNames({"bot"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawpath

int main(int argc, char** argv) {
    return pawpath::bench::RunCountingAllocations(argc, argv, [] {
        pawpath::TheStage().bot.reset();
        pawpath::TheStage().app.reset();
    });
}

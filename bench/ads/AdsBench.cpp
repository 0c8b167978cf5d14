// The board scene of the running game with ads on screen, headless at 750 x 1334 on the largest
// level: the banner along the bottom over the board as it plays, and a full-screen interstitial
// over everything (a long video, so it stays up while measured). Update and draw time per frame
// (median and 99th percentile) and heap allocations per frame, C++ and SDL's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "AllocationCount.h"
#include "CountingMain.h"
#include "ads/AdsvertMachine.h"
#include "app/App.h"
#include "board/GameManagerOffline.h"
#include "core/CommonDefine.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

using bench::CppAllocations;
using bench::SdlAllocations;

constexpr int kLargestLevel = 97;

// Every load fills and nothing fails; the interstitial's video runs for two minutes.
constexpr const char* kAdsFile = R"({
  "networkA": {
    "initLatency": 0.2,
    "interstitial": { "fillRate": 1, "loadLatency": 0.3, "failToOpen": 0, "videoSeconds": 120, "closeAfter": 5 },
    "rewarded": { "fillRate": 1, "loadLatency": 0.3, "failToOpen": 0 },
    "banner": { "fillRate": 1, "loadLatency": 0.3 }
  },
  "networkB": { "initLatency": 0.2 }
})";

std::unique_ptr<App>& TheApp() {
    static std::unique_ptr<App> app;
    return app;
}

void Frames(App& app, int n) {
    for (int i = 0; i < n; ++i) app.Frame();
}

App& Ready() {
    std::unique_ptr<App>& app = TheApp();
    if (app) return *app;
    Log::SetEchoToStderr(false);
    const auto folder = std::filesystem::temp_directory_path() / "pawpath-bench-ads";
    std::filesystem::create_directories(folder);
    const auto file = folder / "ads.json";
    std::ofstream(file) << kAdsFile;
    Options o;
    o.headless = true;
    o.fixedDt = 1.0f / 60;
    o.seed = 1;
    o.scene = "GameOffline";
    o.sceneGiven = true;
    o.dataDir = (folder / "data").string();
    o.adsFile = file.string();
    app = std::make_unique<App>(o);
    if (app->Start() != 0) std::abort();
    CommonDefine::CurrentLevel(kLargestLevel);
    SceneManager::LoadScene("GameOffline");
    Frames(*app, 180);  // the consent step, the networks' start, the banner's load
    return *app;
}

double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// Arg 0: the banner over the board; 1: an interstitial over everything.
void BM_AdOnScreen(benchmark::State& state) {
    App& app = Ready();
    const bool fullScreen = state.range(0) == 1;
    if (fullScreen && !AdOverlay::AnyOnScreen()) {
        AdsvertMachine* ads = AdsvertMachine::Instance();
        for (int i = 0; i < 300 && !AdOverlay::AnyOnScreen(); ++i) {
            ads->TimeCallAdsEnding = 0;  // the remote settings' arrival resets it
            ads->ShowEndingAds();
            app.Frame();
        }
        Frames(app, 360);  // past the close control's appearance: steady from here
    }
    if (!FindObjectOfType<AdBanner>() || AdOverlay::AnyOnScreen() != fullScreen) {
        state.SkipWithError("the ads did not come up");
        return;
    }
    std::vector<double> update, draw;
    update.reserve(1 << 16);
    draw.reserve(1 << 16);
    const long long cpp = CppAllocations(), sdl = SdlAllocations();
    long long frames = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long long before = CppAllocations() + SdlAllocations();
        const auto start = std::chrono::steady_clock::now();
        app.Update();
        const auto updated = std::chrono::steady_clock::now();
        app.Draw();
        const auto drawn = std::chrono::steady_clock::now();
        if (update.size() < update.capacity()) {
            update.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
            draw.push_back(std::chrono::duration<double, std::milli>(drawn - updated).count());
        }
        allocatingFrames += CppAllocations() + SdlAllocations() != before ? 1 : 0;
        ++frames;
    }
    state.counters["new_per_frame"] = double(CppAllocations() - cpp) / double(frames);
    state.counters["sdl_alloc_per_frame"] = double(SdlAllocations() - sdl) / double(frames);
    state.counters["alloc_frames_share"] = double(allocatingFrames) / double(frames);
    state.counters["update_p50_ms"] = Percentile(update, 0.50);
    state.counters["update_p99_ms"] = Percentile(update, 0.99);
    state.counters["draw_p50_ms"] = Percentile(draw, 0.50);
    state.counters["draw_p99_ms"] = Percentile(draw, 0.99);
}
BENCHMARK(BM_AdOnScreen)->Arg(0)->Arg(1)->ArgNames({"fullscreen"})->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawpath

int main(int argc, char** argv) {
    return pawpath::bench::RunCountingAllocations(argc, argv, [] {
        pawpath::TheApp().reset();
    });
}

// What logging an analytics event costs the main loop: the writer's own LogEvent, and the whole
// path from the mediator (the services' gate, the wall clock, the writer). The file is written by
// the writer's thread; every thousand events the loop waits for it outside the timing, as a game
// sending a few events a second would never fill the buffer. Allocations are counted once the
// buffers are warm.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../tests/services/TempFolder.h"
#include "AllocationCount.h"
#include "ads/AdMediator.h"
#include "ads/GameServices.h"
#include "platform/cloud/AnalyticsWriter.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {


constexpr int kEventsPerBatch = 1000;

// Runs `log` per iteration; reports allocations per event after the first batch.
template <class Log>
void Measure(benchmark::State& state, AnalyticsWriter& writer, Log log) {
    for (int i = 0; i < kEventsPerBatch; ++i) log();  // warm the buffers
    writer.Flush();
    const long long allocationsBefore = bench::CppAllocations();
    long long events = 0;
    for (auto _ : state) {
        log();
        if (++events % kEventsPerBatch == 0) {
            state.PauseTiming();
            writer.Flush();
            state.ResumeTiming();
        }
    }
    const long long allocations = bench::CppAllocations() - allocationsBefore;
    writer.Flush();
    state.counters["allocations_per_event"] = static_cast<double>(allocations) / static_cast<double>(events);
    state.counters["dropped"] = static_cast<double>(writer.Dropped());
}

void BM_WriterLogEventWithParameter(benchmark::State& state) {
    testing::TempFolder folder;
    AnalyticsWriterSettings settings;
    settings.file = folder.Path() / "analytics.jsonl";
    AnalyticsWriter writer(settings);
    writer.SetCollectionEnabled(true);
    double t = 1766656683.0;
    Measure(state, writer, [&] { writer.LogEvent("Ads_Ending", "Call_Show_Admob", 1, t += 0.25); });
}
BENCHMARK(BM_WriterLogEventWithParameter);

void BM_MediatorLogEvent(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    testing::TempFolder folder;
    std::ofstream(folder.Path() / "services.json")
        << R"({"project_id": "bench", "remote_config_url": "remote_config.json", "analytics_file": "analytics.jsonl"})";
    GameServicesOptions options;
    options.servicesFile = folder.Path() / "services.json";
    options.dataFolder = folder.Path();
    GameServices services(options);
    bool available = false;
    services.CheckDependencies([&](DependencyStatus status) { available = status.available; });
    if (!available) {
        state.SkipWithError("services file refused");
        return;
    }
    AdMediator mediator;
    mediator.SetAnalytics(&services.Analytics());
    mediator.isFirebaseInitialized = true;
    services.Analytics().SetAnalyticsCollectionEnabled(true);
    const std::string event = "SingleGame_Clear";
    const std::string other = "Ads_Reward";
    const std::string parameter = "Show_Admob";
    bool withParameter = false;
    Measure(state, *services.Writer(), [&] {
        if ((withParameter = !withParameter))
            mediator.LogEvent(other, parameter, 1);
        else
            mediator.LogEvent(event);
    });
}
BENCHMARK(BM_MediatorLogEvent);

}  // namespace
}  // namespace pawpath

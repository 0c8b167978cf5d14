/*
 * Runs the registered benchmarks between routing SDL's allocations and the optional teardown.
 */
#include "CountingMain.h"

#include <benchmark/benchmark.h>

#include "AllocationCount.h"

namespace pawpath::bench {

int RunCountingAllocations(int argc, char** argv, void (*teardown)()) {
    CountSdlAllocations();
    benchmark::Initialize(&argc, argv);
    // An unknown flag returns 1 before teardown is reached.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (teardown) teardown();
    benchmark::Shutdown();
    return 0;
}

}  // namespace pawpath::bench

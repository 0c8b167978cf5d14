// Cost of the saved-settings store: a durable write (one transaction and one fsync of the
// write-ahead log), a read, and the same write in memory for comparison.
// The file lives in $PAWPATH_BENCH_DIR when set (to measure a given disk), else the temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace pawpath {
namespace {

// A fresh folder for each run of a benchmark function, so no run starts with keys left by another.
// Declare it before the store that opens its Path(): locals are destroyed in reverse order, so the
// store goes before its folder is deleted.
class StoreFile {
public:
    StoreFile() {
        const char* dir = std::getenv("PAWPATH_BENCH_DIR");
        const std::filesystem::path base = dir != nullptr ? dir : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pawpath-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string's own buffer. On failure
        // folder_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~StoreFile() {
        // With an error_code a failed removal cannot throw out of the destructor.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path Path() const { return folder_ / "pawpath.db"; }

private:
    std::filesystem::path folder_;
};

void BM_DurableWriteInt(benchmark::State& state) {
    StoreFile file;
    auto store = KeyValueStore::Open(file.Path());
    // An error set before the loop makes it run no iterations, so writes to memory are not
    // reported as durable ones.
    if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->WriteInt("Key_total_hints", ++i));
}
// Wall time, because a thread waiting for the disk uses almost no CPU time.
BENCHMARK(BM_DurableWriteInt)->UseRealTime();

void BM_DurableWriteString(benchmark::State& state) {
    StoreFile file;
    auto store = KeyValueStore::Open(file.Path());
    if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
    for (auto _ : state) benchmark::DoNotOptimize(store->WriteString("Key_player_name", "Player of the day"));
}
BENCHMARK(BM_DurableWriteString)->UseRealTime();

void BM_ReadInt(benchmark::State& state) {
    StoreFile file;
    auto store = KeyValueStore::Open(file.Path());
    for (int k = 0; k < 16; ++k) store->WriteInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(store->ReadInt("key7", 0));
}
BENCHMARK(BM_ReadInt);

void BM_InMemoryWriteInt(benchmark::State& state) {
    auto store = KeyValueStore::InMemory();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->WriteInt("Key_total_hints", ++i));
}
BENCHMARK(BM_InMemoryWriteInt);

void BM_OpenExisting(benchmark::State& state) {
    StoreFile file;
    {
        auto store = KeyValueStore::Open(file.Path());
        for (int k = 0; k < 16; ++k) store->WriteInt("key" + std::to_string(k), k);
    }
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::Open(file.Path()));
}
BENCHMARK(BM_OpenExisting)->UseRealTime();

}  // namespace
}  // namespace pawpath

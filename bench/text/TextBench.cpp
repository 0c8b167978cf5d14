// Cost of cleaning a name: the stored player name read at the title (stripped, then cut to the
// name's length) and a paste typed into the field, for names of growing size. Both the plain
// case and the nested codes that each uncover another after removal ("[[[...b]b]b]") must stay
// linear in the name's length.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/TextEdit.h"
#include "screens/TypedName.h"

namespace pawpath {
namespace {

// n times "[" then n times "b]": every "[b]" removed uncovers the next one.
std::string NestedCodes(std::size_t n) { return std::string(n, '[') + [&] {
    std::string tail;
    for (std::size_t i = 0; i < n; ++i) tail += "b]";
    return tail;
}(); }

std::string PlainName(std::size_t n) { return std::string(n, 'x'); }

void BM_StoredName(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string stored = make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TypedName::Clean(stored, TypedName::kPlayerNameMaxLength));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stored.size()));
}

void BM_TypedPaste(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string pasted = make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TextEdit edit;
        edit.characterLimit = TypedName::kPlayerNameMaxLength;
        SetEditText(edit, "name");
        benchmark::DoNotOptimize(TypeText(edit, pasted));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pasted.size()));
}

BENCHMARK_CAPTURE(BM_StoredName, nested, NestedCodes)->RangeMultiplier(10)->Range(300, 30000);
BENCHMARK_CAPTURE(BM_StoredName, plain, PlainName)->RangeMultiplier(10)->Range(900, 90000);
BENCHMARK_CAPTURE(BM_TypedPaste, nested, NestedCodes)->RangeMultiplier(10)->Range(300, 30000);

}  // namespace
}  // namespace pawpath

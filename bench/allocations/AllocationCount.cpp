/*
 * Tallies allocations by replacing global operator new and giving SDL counting wrappers around
 * malloc, calloc and realloc. Frees are not counted, so the totals only rise and a caller
 * subtracts two readings.
 */
#include "AllocationCount.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> cppAllocations{0};
std::atomic<long long> sdlAllocations{0};

void* CountedMalloc(size_t n) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* CountedCalloc(size_t n, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
void* CountedRealloc(void* p, size_t n) {
    // A resize counts as one allocation, even when the block stays in place.
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}

}  // namespace

void* operator new(std::size_t size) {
    cppAllocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request becomes one byte, because malloc(0) may return null, which would be
    // taken here for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace pawpath::bench {

long long CppAllocations() { return cppAllocations.load(std::memory_order_relaxed); }
long long SdlAllocations() { return sdlAllocations.load(std::memory_order_relaxed); }
void CountSdlAllocations() { SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, std::free); }

}  // namespace pawpath::bench

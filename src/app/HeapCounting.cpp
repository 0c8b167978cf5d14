// Counts every malloc, calloc and realloc of the process, the C++ runtime's, SDL's and the
// libraries' alike, by standing in for glibc's allocator entry points and passing each call on
// to it. Linked into the game binary only. Sanitizer builds keep their own allocator (they check
// every allocation), and other C libraries have no such entry points: there is no count then.
#include "app/HeapCounting.h"

#include <atomic>
#include <cstddef>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PAWPATH_COUNT_HEAP 1
#endif

#if PAWPATH_COUNT_HEAP
namespace {
std::atomic<long long> allocations{0};
std::atomic<long long> bytes{0};

void Count(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
    Count(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    Count(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    Count(n);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif

namespace pawpath {

HeapCounter ProcessHeapCounter() {
#if PAWPATH_COUNT_HEAP
    return [] {
        return HeapUse{allocations.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
    };
#else
    return nullptr;
#endif
}

}  // namespace pawpath

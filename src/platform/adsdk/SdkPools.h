#pragma once
// Where the simulated SDKs keep what they make as they run (a request in flight, a loaded ad, a
// banner view, a handler waiting for its call): shared objects in blocks of two sizes, reserved
// when the runtime is made and kept for the run, so that loads and answers allocate nothing.
#include <memory>
#include <utility>

#include "platform/services/BlockPool.h"

namespace pawpath {

BlockPool& SmallSdkBlocks();  // 256 bytes
BlockPool& LargeSdkBlocks();  // 1024 bytes
// Room for what a run has in flight at once (AdSdkRuntime's constructor asks for it).
void ReserveSdkBlocks();

// std::make_shared in the pools' blocks (the heap, for an object larger than a large block).
template <class T, class... A>
std::shared_ptr<T> MakeShared(A&&... args) {
    // The object shares its block with its counts (two words and a pointer's worth of room).
    if constexpr (sizeof(T) + 32 <= 256) {
        return std::allocate_shared<T>(PoolAllocator<T, SmallSdkBlocks>(), std::forward<A>(args)...);
    } else {
        return std::allocate_shared<T>(PoolAllocator<T, LargeSdkBlocks>(), std::forward<A>(args)...);
    }
}

}  // namespace pawpath

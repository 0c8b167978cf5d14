#include "platform/adsdk/SdkPools.h"

namespace pawpath {
namespace {

// A run holds a few ads, a banner view and a request or two per network at once.
constexpr std::size_t kSmallKept = 64;
constexpr std::size_t kLargeKept = 16;

}  // namespace

// Never destroyed: a worker may let its last reference go while the program ends.
BlockPool& SmallSdkBlocks() {
    static BlockPool* const pool = new BlockPool(256, kSmallKept);
    return *pool;
}

BlockPool& LargeSdkBlocks() {
    static BlockPool* const pool = new BlockPool(1024, kLargeKept);
    return *pool;
}

void ReserveSdkBlocks() {
    SmallSdkBlocks().Reserve(kSmallKept);
    LargeSdkBlocks().Reserve(kLargeKept);
}

}  // namespace pawpath

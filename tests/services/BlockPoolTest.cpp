/*
 * Checks that a pool carves chunks into aligned blocks, reuses what is given back, and serves
 * shared objects across threads. The tests judge it from outside, by comparing block addresses and
 * the counts of chunks and free blocks. The threaded test shares one static pool through an
 * allocator and expects it to be full again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/services/BlockPool.h"

namespace pawpath {
namespace {

TEST(BlockPool, HandsOutDistinctAlignedBlocksAndTakesThemBack) {
    BlockPool pool(40, 4);
    EXPECT_EQ(pool.BlockBytes() % alignof(std::max_align_t), 0u);
    EXPECT_GE(pool.BlockBytes(), 40u);
    std::set<void*> blocks;
    for (int i = 0; i < 10; ++i) {
        void* b = pool.Take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
        blocks.insert(b);
    }
    EXPECT_EQ(blocks.size(), 10u);
    // Ten blocks at four to a chunk need three chunks, which hold twelve; the two never taken are
    // why twelve are free below.
    EXPECT_EQ(pool.Chunks(), 3u);
    for (void* b : blocks) pool.Give(b);
    EXPECT_EQ(pool.FreeBlocks(), 12u);
    // The set already holds ten addresses, so it reaches exactly twelve only if the two unused
    // blocks turn up and no unknown address does.
    for (int i = 0; i < 12; ++i) blocks.insert(pool.Take());
    EXPECT_EQ(blocks.size(), 12u) << "blocks given back are handed out again, before any new chunk";
    EXPECT_EQ(pool.Chunks(), 3u);
}

TEST(BlockPool, ReserveMakesRoomAheadSoTakingAddsNoChunk) {
    BlockPool pool(16, 8);
    pool.Reserve(20);
    const std::size_t chunks = pool.Chunks();
    EXPECT_GE(pool.FreeBlocks(), 20u);
    std::vector<void*> taken;
    for (int i = 0; i < 20; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Chunks(), chunks);
    for (void* b : taken) pool.Give(b);
}

// The allocator takes this function as a template argument to find its pool. The static is built
// once, even with threads racing to it, and lives until the program exits.
BlockPool& SmallBlocks() {
    static BlockPool pool(64, 16);
    return pool;
}

TEST(BlockPool, SharedObjectsFromThePoolAreMadeAndLetGoOnAnyThread) {
    struct Counted {
        explicit Counted(int v) : value(v) {}
        int value;
    };
    std::vector<std::shared_ptr<Counted>> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(std::allocate_shared<Counted>(PoolAllocator<Counted, SmallBlocks>(), i));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread steps by four from its own start, so no two threads touch the same
            // pointer. The blocks were taken on the main thread and are released here on another.
            for (int i = t; i < 200; i += 4) made[static_cast<std::size_t>(i)].reset();
            for (int i = 0; i < 200; ++i) {
                auto again = std::allocate_shared<Counted>(PoolAllocator<Counted, SmallBlocks>(), i);
                ASSERT_EQ(again->value, i);
            }
        });
    }
    for (auto& t : threads) t.join();
    // Valid only after the joins: by then all 200 objects are reset and each temporary has died in
    // its own loop pass.
    EXPECT_EQ(SmallBlocks().FreeBlocks(), SmallBlocks().Chunks() * 16) << "every block came back";
    // Larger than a block: from the heap, and back to it.
    struct Large {
        char bytes[512];
    };
    auto large = std::allocate_shared<Large>(PoolAllocator<Large, SmallBlocks>());
    // Checked while the large object is still alive, so a block taken for it would show as
    // missing.
    EXPECT_EQ(SmallBlocks().FreeBlocks(), SmallBlocks().Chunks() * 16);
}

}  // namespace
}  // namespace pawpath

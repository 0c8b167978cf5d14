/*
 * Free blocks form a linked list threaded through their own memory, so the block given back last
 * is taken first. Take and Reserve call Grow when the list runs short, and one mutex guards the
 * list, its count and the chunks.
 */
#include "platform/services/BlockPool.h"

#include <algorithm>

namespace pawpath {
namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

// A free block must hold a Free link, and a multiple of kAlign keeps the next block aligned: with
// kAlign 16, 20 bytes become 32.
std::size_t RoundUp(std::size_t bytes) { return (std::max(bytes, sizeof(void*)) + kAlign - 1) / kAlign * kAlign; }

}  // namespace

BlockPool::BlockPool(std::size_t blockBytes, std::size_t blocksPerChunk)
    : blockBytes_(RoundUp(blockBytes)), blocksPerChunk_(std::max<std::size_t>(1, blocksPerChunk)) {}

BlockPool::~BlockPool() = default;

void BlockPool::Grow() {
    // operator new[] of std::byte is aligned for any object, and blocks are multiples of that.
    chunks_.push_back(std::make_unique<std::byte[]>(blockBytes_ * blocksPerChunk_));
    std::byte* chunk = chunks_.back().get();
    // Linked from last to first, so the lowest address is taken first.
    for (std::size_t i = blocksPerChunk_; i-- > 0;) {
        Free* block = ::new (static_cast<void*>(chunk + i * blockBytes_)) Free{free_};
        free_ = block;
    }
    freeCount_ += blocksPerChunk_;
}

void* BlockPool::Take() {
    std::lock_guard lock(mutex_);
    if (!free_) Grow();
    Free* block = free_;
    free_ = block->next;
    --freeCount_;
    return block;
}

void BlockPool::Give(void* block) noexcept {
    if (!block) return;
    std::lock_guard lock(mutex_);
    // The link overwrites the block's first bytes, so the object there must already be destroyed.
    free_ = ::new (block) Free{free_};
    ++freeCount_;
}

void BlockPool::Reserve(std::size_t blocks) {
    std::lock_guard lock(mutex_);
    while (freeCount_ < blocks) Grow();
}

std::size_t BlockPool::FreeBlocks() const {
    std::lock_guard lock(mutex_);
    return freeCount_;
}

std::size_t BlockPool::Chunks() const {
    std::lock_guard lock(mutex_);
    return chunks_.size();
}

}  // namespace pawpath

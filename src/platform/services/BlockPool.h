#pragma once
// Blocks of one size, taken and given back from any thread. The memory comes in chunks and stays
// for the run, so once a pool has grown to what the game uses at once, taking a block allocates
// nothing. For small objects made and dropped as the game plays (the engine objects' life tokens).
//
// PoolAllocator hands a pool's blocks to the standard library (std::allocate_shared puts the
// object and its counts into one block); a request larger than the pool's blocks goes to the heap.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace pawpath {

class BlockPool {
public:
    BlockPool(std::size_t blockBytes, std::size_t blocksPerChunk);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    std::size_t BlockBytes() const { return blockBytes_; }
    // A free block (a new chunk first when there is none); aligned as for any object.
    void* Take();
    void Give(void* block) noexcept;
    // Grows until at least `blocks` are free.
    void Reserve(std::size_t blocks);
    std::size_t FreeBlocks() const;
    std::size_t Chunks() const;

private:
    struct Free {
        Free* next;
    };
    void Grow();  // with the mutex held

    const std::size_t blockBytes_;
    const std::size_t blocksPerChunk_;
    mutable std::mutex mutex_;
    Free* free_ = nullptr;
    std::size_t freeCount_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// An allocator over the pool that GetPool() returns (a function, so the allocator carries no state).
template <class T, BlockPool& (*GetPool)()>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U, GetPool>&) noexcept {}  // NOLINT(google-explicit-constructor)
    template <class U>
    struct rebind {
        using other = PoolAllocator<U, GetPool>;
    };

    T* allocate(std::size_t n) {
        if (Fits(n)) return static_cast<T*>(GetPool().Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (Fits(n)) {
            GetPool().Give(p);
        } else {
            ::operator delete(p);
        }
    }
    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U, GetPool>&) noexcept {
        return true;
    }

private:
    static bool Fits(std::size_t n) {
        return n * sizeof(T) <= GetPool().BlockBytes() && alignof(T) <= alignof(std::max_align_t);
    }
};

}  // namespace pawpath

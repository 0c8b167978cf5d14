#pragma once
// Rows of a picture handed from one thread to another through a ring of a few row buffers: the
// maker fills row y in its slot and publishes it, the taker reads it and lets it go, and neither
// holds more than the ring. A side that has to wait sleeps until the other is a few rows further
// on, rather than waking for every row.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pawpath::sdl {

class RowRing {
public:
    // `rows` rows of `rowBytes` each, of a picture `height` rows tall.
    RowRing(std::size_t rowBytes, int rows, int height)
        : rowBytes_(rowBytes), rows_(rows), height_(height), pixels_(rowBytes * std::size_t(rows)) {}
    RowRing(const RowRing&) = delete;
    RowRing& operator=(const RowRing&) = delete;

    std::uint8_t* Slot(int y) { return &pixels_[rowBytes_ * std::size_t(y % rows_)]; }

    // The maker: waits until row y's slot is free; false when the taker wants no more rows.
    bool Claim(int y) {
        if (y - taken_.load() < rows_) return !noMore_.load();
        std::unique_lock lock(mutex_);
        makerWants_.store(y - rows_ + std::min(kBatch, rows_));
        makerWaits_.store(true);
        wake_.wait(lock, [&] { return noMore_.load() || y - taken_.load() < rows_; });
        makerWaits_.store(false);
        return !noMore_.load();
    }
    // Row y is made (rows are made in order).
    void Publish(int y) {
        made_.store(y + 1);
        if (takerWaits_.load() && y + 1 >= takerWants_.load()) Wake();
    }
    // No more rows will come: the picture is damaged.
    void Fail() {
        failed_.store(true);
        Wake();
    }

    // The taker: waits for row y; null when the maker failed before making it, or once no more
    // rows are wanted.
    const std::uint8_t* Take(int y) {
        if (made_.load() <= y) {
            std::unique_lock lock(mutex_);
            takerWants_.store(std::min(y + kBatch, height_));
            takerWaits_.store(true);
            wake_.wait(lock, [&] { return failed_.load() || noMore_.load() || made_.load() > y; });
            takerWaits_.store(false);
            if (made_.load() <= y) return nullptr;
        }
        return Slot(y);
    }
    // Row y may be written over.
    void Release(int y) {
        taken_.store(y + 1);
        if (makerWaits_.load() && y + 1 >= makerWants_.load()) Wake();
    }
    // Rows not yet taken are not wanted: the maker stops, and a taker still waiting gets none.
    void NoMore() {
        noMore_.store(true);
        Wake();
    }

private:
    static constexpr int kBatch = 8;

    void Wake() {
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }

    std::size_t rowBytes_;
    int rows_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    // All sequentially consistent: a side that starts to wait and the other that publishes always
    // see each other's store, so no wake-up is missed.
    std::atomic<int> made_{0};
    std::atomic<int> taken_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> noMore_{false};
    std::atomic<bool> makerWaits_{false};
    std::atomic<bool> takerWaits_{false};
    std::atomic<int> makerWants_{0};
    std::atomic<int> takerWants_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
};

}  // namespace pawpath::sdl

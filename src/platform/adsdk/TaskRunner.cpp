#include "platform/adsdk/TaskRunner.h"

#include <algorithm>
#include <chrono>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Moves the work due by `now` from `waiting` to the end of `due`, both in submission order. In
// place, without allocating once the vectors have grown: it runs on frames.
template <class Timed, class Work>
void TakeDue(std::vector<Timed>& waiting, double now, std::vector<Work>& due) {
    auto kept = waiting.begin();
    for (auto t = waiting.begin(); t != waiting.end(); ++t) {
        if (t->due <= now) {
            due.push_back(std::move(t->work));
        } else {
            if (kept != t) *kept = std::move(*t);
            ++kept;
        }
    }
    waiting.erase(kept, waiting.end());
}

}  // namespace

// Room for this much work at once is made at start.
constexpr std::size_t kKeptWork = 64;

ThreadTaskRunner::ThreadTaskRunner(std::chrono::milliseconds handOverWait) : handOverWait_(handOverWait) {
    waiting_.reserve(kKeptWork);
    handedOver_.reserve(kKeptWork);
    worker_ = std::thread([this] { WorkerLoop(); });
}

ThreadTaskRunner::~ThreadTaskRunner() { Stop(); }

void ThreadTaskRunner::Submit(double latencySeconds, Work work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
    }
    waiting_.push_back({now_ + std::max(0.0, latencySeconds), std::move(work)});
}

void ThreadTaskRunner::Advance(double now) {
    now_ = now;
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    // What the worker took at the last frame answers by this one.
    if (!finished_.wait_for(lock, handOverWait_, [this] { return handedOver_.empty() && running_ == 0; }))
        Log::Error("QV_AdSdk worker is late: its answers come at a later frame");
    const std::size_t before = handedOver_.size();
    TakeDue(waiting_, now, handedOver_);
    if (handedOver_.size() == before) return;
    lock.unlock();
    wake_.notify_one();
}

void ThreadTaskRunner::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        handedOver_.clear();
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    waiting_.clear();
}

int ThreadTaskRunner::Pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size() + handedOver_.size()) + running_;
}

void ThreadTaskRunner::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !handedOver_.empty(); });
        if (stopping_) break;
        Work work = std::move(handedOver_.front());
        handedOver_.erase(handedOver_.begin());
        ++running_;
        lock.unlock();
        work();
        work = nullptr;  // what it captured goes on this thread, before the main loop is told
        lock.lock();
        --running_;
        if (handedOver_.empty() && running_ == 0) finished_.notify_all();
    }
    finished_.notify_all();
}

MainLoopTaskRunner::MainLoopTaskRunner() {
    waiting_.reserve(kKeptWork);
    due_.reserve(kKeptWork);
}

void MainLoopTaskRunner::Submit(double latencySeconds, Work work) {
    if (stopped_) return;
    waiting_.push_back({now_ + std::max(0.0, latencySeconds), std::move(work)});
}

void MainLoopTaskRunner::Advance(double now) {
    now_ = now;
    if (stopped_) return;
    // Work may submit more work as it runs: the due work is taken first, into the kept vector
    // (lent out while it runs, so work that advances the runner again finds its own).
    std::vector<Work> due;
    due.swap(due_);
    TakeDue(waiting_, now, due);
    for (Work& work : due) work();
    due.clear();
    if (due_.capacity() < due.capacity()) due_.swap(due);
}

void MainLoopTaskRunner::Stop() {
    stopped_ = true;
    waiting_.clear();
}

}  // namespace pawpath

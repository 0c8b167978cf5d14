#pragma once
// Where the simulated ad and consent SDKs do their "network" work: off the main loop, after a
// latency counted in game time. The work hands its answers to the main loop itself (through a
// MainLoopQueue), as a vendor SDK does from its own threads.
//
// This is the one seam between the SDKs and threads: a desktop run uses a worker thread, a build
// without threads (the browser) runs the same work from the main loop's timer instead.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath {

class TaskRunner {
public:
    // Held inside the runner, as the main loop's tasks are: submitting allocates nothing.
    using Work = MainLoopQueue::Task;
    virtual ~TaskRunner() = default;

    // Main loop. `work` runs once `latencySeconds` of game time have passed (at the first
    // Advance at or after that moment), in submission order among equal moments.
    virtual void Submit(double latencySeconds, Work work) = 0;
    // Main loop, once a frame, with the game's unscaled time in seconds. The work handed over at
    // the previous Advance has finished when this returns, so its answers are in their queues
    // and a seeded run delivers them at the same frame every time.
    virtual void Advance(double now) = 0;
    // Drops the work not yet started and waits for the work running now. Nothing runs after.
    virtual void Stop() = 0;
    // Work submitted and not yet finished.
    virtual int Pending() const = 0;
};

// Runs the due work on one worker thread.
class ThreadTaskRunner : public TaskRunner {
public:
    // How long Advance waits for the work handed over at the previous frame before it goes on
    // (and logs that the worker is late): a frame's worth for a run in real time, much longer
    // for a run in simulated time, where an answer a frame late would change what the run does.
    static constexpr std::chrono::milliseconds kFrameWait{200};
    static constexpr std::chrono::milliseconds kPatientWait{20000};
    explicit ThreadTaskRunner(std::chrono::milliseconds handOverWait = kFrameWait);
    ~ThreadTaskRunner() override;
    ThreadTaskRunner(const ThreadTaskRunner&) = delete;
    ThreadTaskRunner& operator=(const ThreadTaskRunner&) = delete;

    void Submit(double latencySeconds, Work work) override;
    void Advance(double now) override;
    void Stop() override;
    int Pending() const override;

private:
    struct Timed {
        double due;
        Work work;
    };
    void WorkerLoop();

    std::vector<Timed> waiting_;  // main loop only, in submission order
    double now_ = 0;
    std::chrono::milliseconds handOverWait_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<Work> handedOver_;  // guarded by mutex_; a vector, which keeps its room
    int running_ = 0;              // guarded by mutex_
    bool stopping_ = false;        // guarded by mutex_
    std::thread worker_;
};

// Runs the due work right inside Advance, on the calling thread: for builds without threads and
// for tests that step the SDKs frame by frame.
class MainLoopTaskRunner : public TaskRunner {
public:
    MainLoopTaskRunner();
    void Submit(double latencySeconds, Work work) override;
    void Advance(double now) override;
    void Stop() override;
    int Pending() const override { return static_cast<int>(waiting_.size()); }

private:
    struct Timed {
        double due;
        Work work;
    };
    std::vector<Timed> waiting_;
    std::vector<Work> due_;  // kept, so a frame's due work needs no allocation
    double now_ = 0;
    bool stopped_ = false;
};

}  // namespace pawpath

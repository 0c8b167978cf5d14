#pragma once
// Hands work from other threads to the main loop. A service whose answer arrives on its own thread
// posts a continuation here; the main loop drains the queue once per frame, so every call into game
// code happens on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace pawpath {

class MainLoopQueue {
public:
    using Task = std::function<void()>;

    // Any thread.
    void Post(Task task);
    // Main thread: runs the tasks posted before this call, in posting order. A task posted while
    // draining (by a task or by another thread) waits for the next drain, so one frame's drain
    // always ends. Returns the number of tasks run.
    int Drain();
    // Any thread.
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace pawpath

#pragma once
// Hands work from other threads to the main loop. A service whose answer arrives on its own thread
// posts a continuation here; the main loop drains the queue once per frame, so every call into game
// code happens on the main thread. The tasks are held inside the queue, in room it keeps: posting
// and draining allocate nothing once the queue has held as many tasks as it holds now.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/services/InlineFunction.h"
#include "platform/services/KeptBuffer.h"

namespace pawpath {

class MainLoopQueue {
public:
    static constexpr std::size_t kTaskBytes = 64;
    using Task = InlineFunction<void(), kTaskBytes>;

    MainLoopQueue();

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
    KeptBuffer<Task> draining_;  // the batch being run (main thread only)
};

}  // namespace pawpath

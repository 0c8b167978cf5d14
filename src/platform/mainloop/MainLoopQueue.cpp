#include "platform/mainloop/MainLoopQueue.h"

#include <utility>

namespace pawpath {

namespace {

constexpr std::size_t kKeptTasks = 64;

}  // namespace

MainLoopQueue::MainLoopQueue() {
    tasks_.reserve(kKeptTasks);
    draining_.reserve(kKeptTasks);
}

void MainLoopQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

int MainLoopQueue::Drain() {
    // A task that drains the queue again (a quit inside a task) gets a batch of its own.
    std::vector<Task> own;
    std::vector<Task>& batch = inDrain_ ? own : draining_;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    const bool outer = !inDrain_;
    inDrain_ = true;
    struct Done {
        MainLoopQueue& queue;
        std::vector<Task>& batch;
        bool outer;
        ~Done() {
            batch.clear();
            if (outer) queue.inDrain_ = false;
        }
    } done{*this, batch, outer};
    for (auto& task : batch) task();
    return static_cast<int>(batch.size());
}

bool MainLoopQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace pawpath

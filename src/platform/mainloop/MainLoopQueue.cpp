#include "platform/mainloop/MainLoopQueue.h"

#include <utility>

namespace pawpath {

namespace {

constexpr std::size_t kKeptTasks = 64;

}  // namespace

MainLoopQueue::MainLoopQueue() {
    tasks_.reserve(kKeptTasks);
    draining_.Reserve(kKeptTasks);
}

void MainLoopQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

int MainLoopQueue::Drain() {
    // A task that drains the queue again (a quit inside a task) gets a batch of its own.
    auto lease = draining_.Lend();
    std::vector<Task>& batch = lease.Items();
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return static_cast<int>(batch.size());
}

bool MainLoopQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace pawpath

#include "platform/mainloop/MainLoopQueue.h"

#include <utility>

namespace pawpath {

void MainLoopQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

int MainLoopQueue::Drain() {
    std::vector<Task> batch;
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

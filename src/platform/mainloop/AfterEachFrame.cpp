#include <map>
#include <utility>

#include "platform/mainloop/FrameLoop.h"

namespace pawpath {
namespace {

struct Tasks {
    std::map<int, Callback> byId;  // ids grow, so the map keeps making order
    int nextId = 1;
};

Tasks& Registry() {
    static Tasks tasks;
    return tasks;
}

}  // namespace

AfterEachFrame::AfterEachFrame(Callback task) : id_(Registry().nextId++) {
    Registry().byId.emplace(id_, std::move(task));
}

AfterEachFrame::~AfterEachFrame() { Registry().byId.erase(id_); }

void AfterEachFrame::RunAll() {
    // A task may end itself or another: walk by id, looking each up afresh.
    Tasks& tasks = Registry();
    for (auto it = tasks.byId.begin(); it != tasks.byId.end();) {
        const int id = it->first;
        const Callback task = it->second;  // held inside: the copy allocates nothing
        task();
        it = tasks.byId.upper_bound(id);
    }
}

}  // namespace pawpath

#pragma once
// Runs the timed routines and the delayed calls of the engine's components. Each belongs to a
// component and is dropped, never run, once that component is destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/services/InlineFunction.h"

namespace pawpath {

class Component;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    void Schedule(Component& owner, float seconds, bool unscaled, Callback call);
    void CancelDelayedCalls(const Component& owner);
    int PendingDelayedCalls() const;

    // Once per frame, after the updates.
    void ResumeDue(const FrameTime& time);
    void FireDelayedCalls(const FrameTime& time);

    // Waits end within this much of their end time, so float frame steps land exactly.
    static constexpr double kTolerance = 1e-5;

private:
    struct Slot {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::weak_ptr<const bool> life;
        Routine::Handle root;
        bool running = false;  // being resumed right now: stopping is deferred until it suspends
        bool stopped = false;
    };
    struct Delayed {
        Component* owner = nullptr;
        std::weak_ptr<const bool> life;
        double due = 0;
        long long frame = 0;
        bool unscaled = false;
        bool done = false;
        Callback call;
    };

    void Run(std::size_t index, std::coroutine_handle<> what);
    void Finish(Slot& slot);
    void Compact();

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<Delayed> delayed_;
    std::uint64_t nextId_ = 1;
    bool holes_ = false;
};

}  // namespace pawpath

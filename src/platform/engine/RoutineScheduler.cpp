/*
 * Keeps started routines and delayed calls in two lists and advances them once per frame against
 * the engine's scaled and unscaled clocks. Start runs a routine up to its first wait, Suspend
 * records that wait in the promise, and ResumeDue later resumes the innermost routine whose wait
 * has ended. Code run from here may start, stop or schedule more, so entries are first marked and
 * only erased after a pass. Owners are reached through raw pointers, which are followed only while
 * the life token says they are alive.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Two cases count as dead: the token is gone, or it still exists but was set to false by the
// object's destruction.
bool Alive(const std::weak_ptr<const bool>& life) {
    auto token = life.lock();
    return token && *token;
}

bool Due(const Routine::promise_type& p, const FrameTime& t) {
    if (t.frameCount <= p.frame) return false;  // never in the frame it suspended in
    switch (p.kind) {
        case Routine::WaitKind::Frame: return true;
        // A Wait(0.5f) begun at time 2.0 has until = 2.5 and is due from 2.49999 on.
        case Routine::WaitKind::Scaled: return t.time + RoutineScheduler::kTolerance >= p.until;
        case Routine::WaitKind::Unscaled: return t.unscaledTime + RoutineScheduler::kTolerance >= p.until;
    }
    return true;
}

}  // namespace

void Routine::promise_type::Suspend(WaitKind waitKind, double seconds) {
    const FrameTime& t = Engine::Current().Timing();
    kind = waitKind;
    frame = t.frameCount;
    // The end is fixed here, on the clock that Due will read for this kind. Frame waits ignore it.
    until = (waitKind == WaitKind::Unscaled ? t.unscaledTime : t.time) + seconds;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {
    slots_.reserve(128);
    delayed_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_)
        if (s.root) s.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.IsAlive() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Cannot start a routine on \"" + owner.GetGameObject().Name() + "\": the object is inactive");
        return {};
    }
    Slot slot;
    slot.id = nextId_++;
    slot.owner = &owner;
    slot.life = owner.LifeToken();
    slot.root = routine.Release();
    const RoutineHandle handle{slot.id};
    slots_.push_back(std::move(slot));
    // Must come before Run: a routine that finishes without waiting is closed inside Run, which
    // takes the count down again.
    ++owner.routines_;
    Run(slots_.size() - 1, slots_.back().root);
    return handle;
}

// Takes an index, not a reference, because a routine that starts another can make the vector
// reallocate. An exception that escaped the routine is rethrown to the caller of Start or
// ResumeDue.
void RoutineScheduler::Run(std::size_t index, std::coroutine_handle<> what) {
    slots_[index].running = true;
    what.resume();
    Slot& slot = slots_[index];  // the list may have grown while the routine ran
    slot.running = false;
    if (slot.stopped || slot.root.done()) {
        // Copied out before Finish, which destroys the frame holding the promise and its error.
        std::exception_ptr error = slot.root.done() ? slot.root.promise().error : nullptr;
        Finish(slot);
        if (error) std::rethrow_exception(error);
    }
}

void RoutineScheduler::Finish(Slot& slot) {
    if (!slot.root) return;
    // Destroying the root frame also destroys the routines it awaits, since each awaiter inside
    // the frame owns its child. The slot itself stays as a hole until Compact.
    slot.root.destroy();
    slot.root = {};
    slot.stopped = true;
    if (Alive(slot.life)) --slot.owner->routines_;
    holes_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Slot& s : slots_) {
        if (s.id != handle.id || !s.root) continue;
        s.stopped = true;
        // A routine that stops itself is still executing, so its frame cannot be destroyed here;
        // Run finishes it once it suspends.
        if (!s.running) Finish(s);
        return;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    // The owner's count spares the search through all slots when it has no routines.
    if (owner.routines_ == 0) return;
    for (Slot& s : slots_) {
        if (s.owner != &owner || !s.root || s.stopped) continue;
        s.stopped = true;
        if (!s.running) Finish(s);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    // A routine stopped while it is executing already counts as not running, though its frame
    // still exists.
    for (const Slot& s : slots_)
        if (s.id == handle.id) return s.root && !s.stopped;
    return false;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.root && !s.stopped; }));
}

void RoutineScheduler::ResumeDue(const FrameTime& time) {
    const std::size_t n = slots_.size();  // routines started now ran already
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.root || s.stopped) continue;
        if (!Alive(s.life)) {
            Finish(s);
            continue;
        }
        // The innermost awaited routine is the one waiting.
        Routine::Handle leaf = s.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!Due(leaf.promise(), time)) continue;
        // s must not be used after this call, since the vector may have moved.
        Run(i, leaf);
    }
    // Slots are erased only after the loop, because Run and the loop address them by index.
    Compact();
}

void RoutineScheduler::Compact() {
    if (!holes_) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.root; });
    holes_ = false;
}

void RoutineScheduler::Schedule(Component& owner, float seconds, bool unscaled, Callback call) {
    if (!call) return;
    const FrameTime& t = engine_.Timing();
    Delayed d;
    d.owner = &owner;
    d.life = owner.LifeToken();
    d.unscaled = unscaled;
    d.frame = t.frameCount;
    d.due = (unscaled ? t.unscaledTime : t.time) + seconds;
    d.call = std::move(call);
    delayed_.push_back(std::move(d));
}

void RoutineScheduler::CancelDelayedCalls(const Component& owner) {
    // Marks instead of erasing, as this may be called from a delayed call while FireDelayedCalls
    // is walking the list.
    for (Delayed& d : delayed_)
        if (d.owner == &owner) d.done = true;
}

int RoutineScheduler::PendingDelayedCalls() const {
    return static_cast<int>(std::count_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.done; }));
}

void RoutineScheduler::FireDelayedCalls(const FrameTime& time) {
    const std::size_t n = delayed_.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        Delayed& d = delayed_[i];
        if (d.done) {
            any = true;
            continue;
        }
        if (!Alive(d.life)) {
            d.done = true;
            any = true;
            continue;
        }
        const double now = d.unscaled ? time.unscaledTime : time.time;
        // The frame test comes on top of the time test: a call scheduled with 0 seconds in frame
        // 10 fires in frame 11 at the earliest.
        if (time.frameCount <= d.frame || now + kTolerance < d.due) continue;
        // Set before the call runs, so the entry cannot fire twice even if the call throws; a
        // later pass then erases it.
        d.done = true;
        any = true;
        Callback call = std::move(d.call);  // the list may grow while it runs
        call();
    }
    if (any) std::erase_if(delayed_, [](const Delayed& d) { return d.done; });
}

}  // namespace pawpath

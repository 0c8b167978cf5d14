/*
 * Keeps the live object tree and runs it one step at a time. Root objects own their trees, while
 * two flat lists hold raw pointers in creation order for the frame passes. Destroying empties a
 * slot in those lists instead of erasing it, and Compact closes the gaps once a step has finished,
 * so passes can go by index while callbacks add and destroy. Activity works in two stages: flags
 * are refreshed over a whole subtree first, then Awake, OnEnable and OnDisable are delivered by
 * comparing them with what each component has already received.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Prefabs.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// The head of a chain linked through previous_: a constructor puts its engine in front, and the
// destructor brings the former one back.
Engine* g_current = nullptr;

// Clears the in-frame flag however the step ends (a throwing Update included).
struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    ~FrameScope() { flag = false; }
};

}  // namespace

Engine::Engine()
    : scenes_(std::make_unique<SceneManagerState>(*this)),
      prefabs_(std::make_unique<PrefabRegistry>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      tweens_(std::make_unique<TweenManager>(*this)) {
    // Starting capacities, not limits. A list that outgrows its room reallocates, which is one
    // reason the passes go by index rather than by iterator.
    objects_.reserve(1024);
    components_.reserve(2048);
    destroyObjects_.reserve(256);
    destroyComponents_.reserve(64);
    deadObjects_.reserve(256);
    deadComponents_.reserve(64);
    roots_.reserve(256);
    // Set only after the four subsystems are built, so during their construction Current still
    // means the former engine, if there was one.
    previous_ = g_current;
    g_current = this;
}

// DestroyNow takes the front root out of roots_, so the loop moves on and also picks up roots that
// an OnDestroy creates. The dead lists are cleared by hand because no further Step will compact
// them.
Engine::~Engine() {
    // Everything is destroyed properly, so components can unsubscribe in OnDestroy.
    while (!roots_.empty()) DestroyNow(*roots_.front());
    tweens_->KillAll();
    deadComponents_.clear();
    deadObjects_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("pawpath: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

int Engine::ObjectCount() const {
    int n = 0;
    ForEachObject([&](GameObject&) { ++n; });
    return n;
}

// --- The frame ---

template <class Call>
void Engine::ForEachRunning(Call call) {
    // Components added during the pass wait for the next frame (they have not started yet).
    const std::size_t n = components_.size();
    // The slot is read afresh for each index: a component destroyed earlier in the pass has left
    // null there, and one disabled earlier has lost enableDelivered_, so neither is called.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enableDelivered_) call(*c);
    }
}

void Engine::Step(float dt) {
    if (inFrame_) {
        Log::Error("Engine::Step called inside a frame step; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0) {
        Log::Error("Engine::Step: frame time must be zero or more seconds, got " + std::to_string(dt) + "; stepping 0");
        dt = 0;
    }
    // Set after the early return above, so a refused nested call cannot clear the flag of the step
    // that is still running.
    FrameScope scope(inFrame_);
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5, deltaTime is 0.01 and time grows by 0.01, while unscaledTime
    // grows by the full 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    RunStarts();
    if (beforeUpdate_) beforeUpdate_();
    ForEachRunning([](Component& c) { c.Update(); });
    routines_->ResumeDue(time_);
    routines_->FireDelayedCalls(time_);
    tweens_->Update(time_);
    ForEachRunning([](Component& c) { c.LateUpdate(); });
    FlushDestroys();
    scenes_->ApplyPending();
    FlushDestroys();
    // Must stay last: it frees the objects destroyed during the step and renumbers the slots, so
    // no callback or pass over the lists may still be under way.
    Compact();
}

void Engine::RunStarts() {
    if (pendingStarts_ == 0) return;
    // Cleared before the loop, so a component that a Start enables behind the current index still
    // counts and is started next frame. The number only tells whether a scan is worthwhile: a
    // component disabled and enabled again before its Start is counted twice.
    pendingStarts_ = 0;
    // Index loop: components created by a Start are started in the same pass.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->enableDelivered_) continue;
        // Marked before the call, so nothing that Start sets off can start the component a second
        // time.
        c->started_ = true;
        c->Start();
    }
}

// Reaches components that have had Awake even if they are disabled or hidden, unlike the frame
// passes, which need OnEnable to have been delivered.
void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationFocus(focused);
}

void Engine::CallOnGUI() {
    ForEachRunning([](Component& c) { c.OnGUI(); });
}

// --- Objects and components ---

GameObject& Engine::NewObject(std::string name, GameObject* parent) {
    if (parent && parent->destroyed_) {
        Log::Error("Cannot create \"" + name + "\" under a destroyed object; it is made a root");
        parent = nullptr;
    }
    auto object = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject& ref = *object;
    // index_ is the object's slot in objects_. DestroyTree uses it to empty the slot without a
    // search, so it must match the position whenever the list changes.
    ref.index_ = objects_.size();
    objects_.push_back(&ref);
    ref.parent_ = parent;
    ref.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands ownership to the caller and leaves parent_ as it was; a caller that moves the object must
// set it afterwards. The result is null if the object is no longer in its owner's list.
std::unique_ptr<GameObject> Engine::DetachObject(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::Renew(GameObject& object) {
    if (object.destroyed_) return;
    object.Revive();
    // The old slot is emptied before index_ is overwritten, as index_ is the only record of where
    // it was. The components below follow the same order, with Register giving them a new slot and
    // a new serial.
    objects_[object.index_] = nullptr;
    object.index_ = objects_.size();
    objects_.push_back(&object);
    holes_ = true;
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        c->Revive();
        components_[c->index_] = nullptr;
        Register(*c);
    }
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (at != siblings.end()) std::rotate(at, at + 1, siblings.end());
    for (auto& child : object.children_) Renew(*child);
}

void Engine::Register(Component& component) {
    // The serial tells when a component was registered and is untouched by Compact, which does
    // change index_. That makes serials fit for marking the range belonging to a batch.
    component.serial_ = nextSerial_++;
    component.index_ = components_.size();
    components_.push_back(&component);
}

bool Engine::Deferred(const Component& component) const {
    // If the outermost batch opened when nextSerial_ was 10, component 9 can still be woken at
    // once, while 10 and later wait for the batch to close.
    return batchDepth_ > 0 && component.serial_ >= batchStart_;
}

void Engine::WakeUp(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before Awake, so an Awake that activates its own object again does not run twice.
    c.awoken_ = true;
    c.Awake();
}

void Engine::Enable(Component& c) {
    if (c.destroyed_ || c.enableDelivered_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
    // This flag pairs the callbacks: OnEnable is sent only while it is off and OnDisable only
    // while it is on. Setting it first means that disabling from inside OnEnable still brings a
    // matching OnDisable.
    c.enableDelivered_ = true;
    if (!c.started_) ++pendingStarts_;
    c.OnEnable();
}

void Engine::Disable(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    c.OnDisable();
}

// Changes flags only and calls nothing, so the first callback already sees the whole subtree in
// its new state. A child whose own flag is on still becomes inactive here when its parent is.
void Engine::RefreshHierarchy(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_ && !object.destroyed_;
    for (auto& child : object.children_) RefreshHierarchy(*child, object.activeInHierarchy_);
}

void Engine::Activate(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (Deferred(c)) continue;
        if (!object.activeInHierarchy_) return;  // a callback hid it again
        WakeUp(c);
        // Tested after WakeUp, so a component that turns itself off in Awake gets no OnEnable.
        if (c.enabled_) Enable(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) Activate(*object.children_[i]);
}

void Engine::Deactivate(GameObject& object) {
    if (object.activeInHierarchy_) return;  // a callback showed it again
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        Disable(c);
        // Routines end when the object is hidden, even for components that were disabled. Delayed
        // calls are left alone here and are cancelled in Retire.
        routines_->StopAll(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (object.children_[i]->activeSelf_) Deactivate(*object.children_[i]);
}

// --- Destruction ---

void Engine::RequestDestroy(GameObject& object) {
    // pendingDestroy_ keeps an object from being queued twice. The queue holds Refs, so an object
    // destroyed by other means before the flush reads as null there.
    if (object.destroyed_ || object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    if (component.destroyed_) return;
    destroyComponents_.emplace_back(&component);
}

void Engine::Retire(Component& c) {
    // OnDestroy comes first, while references to the component still work, and is skipped if Awake
    // never ran. Stopping routines and delayed calls afterwards also catches those that OnDestroy
    // itself began.
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    routines_->StopAll(c);
    routines_->CancelDelayedCalls(c);
    c.MarkDestroyed();
    components_[c.index_] = nullptr;
    holes_ = true;
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    Disable(c);
    Retire(c);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Kept until Compact rather than freed here, because the destroy may have been asked for
        // by a method of this very component that is still on the call stack.
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

// An object's components are retired before those of its children, but the object itself is marked
// only after its children, so a child's OnDestroy still finds its parent object undestroyed.
void Engine::DestroyTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.destroyed_) Retire(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    object.MarkDestroyed();
    objects_[object.index_] = nullptr;
    holes_ = true;
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    object.pendingDestroy_ = true;
    if (object.activeInHierarchy_) {
        // OnDisable for the whole tree first, then OnDestroy.
        RefreshHierarchy(object, false);
        Deactivate(object);
    }
    DestroyTree(object);
    // Only the top object is moved, as its children and components go with it. Null comes back
    // when a callback has already destroyed this same object.
    if (auto owned = DetachObject(object)) deadObjects_.push_back(std::move(owned));
}

void Engine::FlushDestroys() {
    // Index loops: a destroy may ask for more destroys, which are honoured in the same pass.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].Get()) DestroyNow(*c);
    // The two queues are drained one after the other, so a component queued by an object's
    // OnDestroy below waits for the next flush.
    destroyComponents_.clear();
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
        if (GameObject* o = destroyObjects_[i].Get()) DestroyNow(*o);
    destroyObjects_.clear();
}

void Engine::Compact() {
    if (holes_) {
        // Erasing keeps creation order. With slots A, null, C, the last moves from 2 to 1, and its
        // index_ must follow or a later destroy would empty the wrong slot.
        std::erase(objects_, nullptr);
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->index_ = i;
        holes_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

// --- Batches ---

Engine::Batch::Batch(Engine& engine) : engine_(engine) {
    // Only the outermost batch records the start, so components made in nested ones wait until
    // that one closes.
    if (engine_.batchDepth_++ == 0) engine_.batchStart_ = engine_.nextSerial_;
}

Engine::Batch::~Batch() {
    if (--engine_.batchDepth_ > 0) return;
    // Copied to locals because an Awake below may open a batch of its own and overwrite
    // batchStart_. With start 10 and end 13, components 10 to 12 are woken; later ones come from
    // callbacks and are handled as they are attached, since the depth is already 0.
    const std::uint64_t start = engine_.batchStart_, end = engine_.nextSerial_;
    auto& list = engine_.components_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || c->serial_ < start || c->serial_ >= end || c->destroyed_) continue;
        // A component on a hidden object stays without Awake until Activate reaches it.
        if (!c->owner_->activeInHierarchy_) continue;
        engine_.WakeUp(*c);
        if (c->enabled_) engine_.Enable(*c);
    }
}

}  // namespace pawpath

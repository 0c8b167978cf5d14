#pragma once
// The engine core: one scene of objects, stepped frame by frame from outside.
//
// One frame, Step(unscaledDt):
//   1. time advances (deltaTime = unscaledDt × timeScale);
//   2. pending Starts, in creation order;
//   3. the before-update hook (the input step);
//   4. Update of every enabled component on an active object, in creation order;
//   5. routines, then delayed calls, then tweens;
//   6. LateUpdate, in creation order;
//   7. deferred destroys, then a pending scene switch (the new scene is built and awake before
//      the frame is drawn), then the destroys that the switch itself requested.
// Nothing in a steady frame allocates on the heap: the lists are reserved and reused.
// There is one current engine at a time (the last one constructed and still alive); the static
// helpers (GameObject::Create, Time, SceneManager, Tweens...) work on it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace pawpath {

class SceneManagerState;
class PrefabRegistry;
class RoutineScheduler;
class TweenManager;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();           // aborts with a message when there is none
    static Engine* CurrentOrNull();

    void Step(float unscaledDeltaSeconds);
    // Runs every frame after the Starts and before the Updates (the pointer/input step).
    void SetBeforeUpdate(std::function<void()> hook) { beforeUpdate_ = std::move(hook); }

    // The app went to the background (true) or came back; the window lost or got focus.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    // Calls OnGUI of every enabled component on an active object, in creation order.
    void CallOnGUI();

    FrameTime& Timing() { return time_; }
    const FrameTime& Timing() const { return time_; }
    bool InFrame() const { return inFrame_; }

    SceneManagerState& Scenes() { return *scenes_; }
    PrefabRegistry& Prefabs() { return *prefabs_; }
    RoutineScheduler& Routines() { return *routines_; }
    TweenManager& Tweens() { return *tweens_; }

    // Live components / objects in creation order, including those on hidden objects.
    template <class F>
    void ForEachComponent(F&& visit) const {
        for (Component* c : components_)
            if (c && !c->destroyed_) visit(*c);
    }
    template <class F>
    void ForEachObject(F&& visit) const {
        for (GameObject* o : objects_)
            if (o && !o->destroyed_) visit(*o);
    }
    int ObjectCount() const;
    int RootCount() const { return static_cast<int>(roots_.size()); }
    GameObject& Root(int index) const { return *roots_.at(static_cast<std::size_t>(index)); }

    // While a batch is open, new components wait with Awake/OnEnable until the batch closes,
    // so a builder can set up a whole tree (and its references) first. Batches nest.
    class Batch {
    public:
        explicit Batch(Engine& engine);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Engine& engine_;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManagerState;

    // Objects and components.
    GameObject& NewObject(std::string name, GameObject* parent);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachObject(GameObject& object);
    void Register(Component& component);
    void Renew(GameObject& object);
    void Activate(GameObject& object);    // object has become active in the hierarchy
    void Deactivate(GameObject& object);  // object is no longer active in the hierarchy
    void RefreshHierarchy(GameObject& object, bool parentActive);
    void WakeUp(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    bool Deferred(const Component& component) const;

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void Retire(Component& component);  // OnDestroy, then dead to everyone
    void DestroyTree(GameObject& object);
    void FlushDestroys();
    void Compact();

    void RunStarts();
    template <class Call>
    void ForEachRunning(Call call);

    FrameTime time_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> objects_;   // creation order, null where destroyed
    std::vector<Component*> components_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;  // freed at the end of the step
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::function<void()> beforeUpdate_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::unique_ptr<PrefabRegistry> prefabs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t batchStart_ = 0;
    int batchDepth_ = 0;
    int pendingStarts_ = 0;
    bool holes_ = false;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;
};

// Live components of type T in creation order; inactive objects only when asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
int CountObjectsOfType(bool includeInactive = false);

// --- Template definitions ---

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (found || (!includeInactive && !c.GetGameObject().ActiveInHierarchy())) return;
        found = dynamic_cast<T*>(&c);
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> all;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (!includeInactive && !c.GetGameObject().ActiveInHierarchy()) return;
        if (auto* t = dynamic_cast<T*>(&c)) all.push_back(t);
    });
    return all;
}

template <class T>
int CountObjectsOfType(bool includeInactive) {
    int n = 0;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (!includeInactive && !c.GetGameObject().ActiveInHierarchy()) return;
        if (dynamic_cast<T*>(&c)) ++n;
    });
    return n;
}

}  // namespace pawpath

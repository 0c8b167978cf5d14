#pragma once
// A component: behaviour or data attached to one scene object, which owns it.
//
// Lifecycle, as the engine drives it:
//   Awake       once, when the component first sits on an object that is active in the
//               hierarchy: at AddComponent on an active object, else at the object's first
//               activation. Objects built by a scene or prefab builder (or copied) are all in
//               place before any of their components awakes.
//   OnEnable    each time the component becomes enabled on an active object (after Awake).
//   Start       once, at the beginning of the first frame step in which it is enabled and
//               active, before any Update of that frame.
//   Update      every frame step while enabled and active (after the input step);
//   LateUpdate  after the routines, delayed calls and tweens of the frame.
//   OnDisable   when it was enabled and the component is disabled, its object hidden, or it is
//               about to be destroyed.
//   OnDestroy   when it is destroyed, if it ever awoke. Destroy is deferred to the end of the
//               frame; DestroyImmediate runs it at once.
// Start, Update and LateUpdate run in creation order of the components (the order of
// AddComponent calls, a copy's components counting as created when copied). A component created
// during a frame gets its Start at the beginning of the next frame step.
// OnApplicationPause and OnApplicationFocus reach every awake component of every live object.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/InlineFunction.h"

namespace pawpath {

class GameObject;
class Transform;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    // A copy keeps the enabled flag; its place in the scene and its lifecycle start afresh.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this component. Starting needs an active object (else an error
    // line and an empty handle); the routine runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    // Calls `call` once after `seconds` of scaled time (unscaled when asked), unless this
    // component is destroyed first. Hiding the object does not cancel it.
    void Invoke(float seconds, Callback call, bool unscaled = false);
    void CancelInvoke();

    // Copying: the default makes a copy with the component's copy constructor (captured by
    // AddComponent). A component whose Ref fields may point inside the copied tree overrides
    // RemapRefs and passes each field to map.Remap.
    virtual std::unique_ptr<Component> Clone() const;
    virtual void RemapRefs(const CloneMap& /*map*/) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Immediate-mode drawing over the screen; called by the drawing pass through Engine::CallOnGUI.
    virtual void OnGUI() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint64_t serial_ = 0;  // creation order
    std::size_t index_ = 0;     // slot in the engine's component list
    int routines_ = 0;          // routines running for this component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable is owed
    bool destroyed_ = false;
};

}  // namespace pawpath

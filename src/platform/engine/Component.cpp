/*
 * Passes a component's requests on to the engine and its routine scheduler, naming the component
 * as the owner of its coroutines and delayed calls. The enabled flag is kept here and changes at
 * once; acting on the change is left to the engine.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineScheduler.h"

namespace pawpath {

// The remaining fields take their initial values, so the copy has no owner, serial or cloner until
// it is given them.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine& engine = Engine::Current();
    // The flag is already stored at this point, so a component not yet attached to an object still
    // remembers the setting.
    if (!owner_ || destroyed_ || engine.Deferred(*this)) return;
    if (enabled) {
        engine.Enable(*this);
    } else {
        engine.Disable(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Current().Routines().StopAll(*this); }
bool Component::IsRunning(RoutineHandle handle) const { return Engine::Current().Routines().IsRunning(handle); }

void Component::Invoke(float seconds, Callback call, bool unscaled) {
    Engine::Current().Routines().Schedule(*this, seconds, unscaled, std::move(call));
}

void Component::CancelInvoke() { Engine::Current().Routines().CancelDelayedCalls(*this); }

// The cloner knows the concrete type, which this base class does not; without one the result is
// null.
std::unique_ptr<Component> Component::Clone() const { return cloner_ ? cloner_(*this) : nullptr; }

}  // namespace pawpath

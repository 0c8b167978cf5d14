/*
 * Keeps a list of named functions and runs one when its state is played. Play checks the layer and
 * the name before it touches anything, so a bad request leaves the current state running. It then
 * ends this animator's tweens and routines, records the new state and calls its function with this
 * animator as the default tween target.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/services/Log.h"

namespace pawpath {

void Animator::AddState(std::string name, State state) {
    for (auto& [existing, function] : states_) {
        if (existing == name) {
            // Replacing in place keeps each name unique in the list.
            function = std::move(state);
            return;
        }
    }
    states_.emplace_back(std::move(name), std::move(state));
}

bool Animator::HasState(std::string_view name) const {
    for (const auto& entry : states_)
        if (entry.first == name) return true;
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const std::string& objectName = GetGameObject().Name();
    if (layer != 0) {
        Log::Error("Animator on \"" + objectName + "\" has no layer " + std::to_string(layer));
        return;
    }
    const State* function = nullptr;
    for (const auto& entry : states_)
        if (entry.first == state) function = &entry.second;
    if (!function) {
        Log::Error("Animator on \"" + objectName + "\" has no state \"" + std::string(state) + "\"");
        return;
    }
    TweenManager& tweens = Engine::Current().Tweens();
    tweens.Kill(*this, false);
    StopAllCoroutines();
    current_ = std::string(state);
    normalizedTime_ = normalizedTime;
    const Object* previous = tweens.DefaultTarget();
    tweens.SetDefaultTarget(this);
    // Adding a state can move the list's storage or replace this very function, so a copy is
    // called.
    const State run = *function;  // the state may add states
    run(*this);
    // Putting back the saved target lets one state play another and then go on with its own
    // target.
    tweens.SetDefaultTarget(previous);
}

}  // namespace pawpath

#pragma once
// Plays named states. A state is a function, registered by the object's builder, that starts
// tweens (or routines on the animator) for the look of that state. Playing a state first kills
// the tweens and routines of the state before, so states never overlap.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace pawpath {

class Animator : public Component {
public:
    using State = std::function<void(Animator&)>;

    void AddState(std::string name, State state);
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning. Tweens made by the state are targeted at this
    // animator. Only layer 0 exists; an unknown state or layer writes an error line.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    const std::string& CurrentState() const { return current_; }
    float NormalizedStartTime() const { return normalizedTime_; }

private:
    std::vector<std::pair<std::string, State>> states_;
    std::string current_;
    float normalizedTime_ = 0;
};

}  // namespace pawpath

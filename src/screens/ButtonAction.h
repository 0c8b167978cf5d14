#pragma once
// An idle jump that draws the eye to a button; it keeps going while the game's time is paused.
#include "platform/engine/Component.h"

namespace pawpath {

class ButtonAction : public Component {
public:
    enum class AnimationType { Jump = 0 };

    static constexpr float kJumpHeight = 50;
    static constexpr int kJumps = 2;
    static constexpr float kJumpDuration = 0.5f;
    static constexpr float kRestSeconds = 2;

    AnimationType _animationType = AnimationType::Jump;

    // Endless: two hops back onto its own place, then a rest; on unscaled time.
    void JumpAction();

protected:
    void Start() override;
};

}  // namespace pawpath

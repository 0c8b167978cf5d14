#pragma once
// An idle wiggle of a button: a rotation shake with a rest, or a slow swing either side of its
// angle. Runs on the game's time and dies with this component.
#include "platform/engine/Component.h"

namespace pawpath {

class ButtonAnimation : public Component {
public:
    enum class AnimationType { Shake = 0, SmoothRotate = 1 };

    static constexpr int kShakeVibrato = 15;
    static constexpr float kShakeRandomness = 180;
    static constexpr float kRestPerDuration = 5;  // the rest after a shake, in units of _duration

    AnimationType _type = AnimationType::Shake;
    float _duration = 0.5f;  // seconds per movement
    float _offset = 10;      // degrees

    void DoShake();
    void DoSmoothRotate();

protected:
    void Start() override;
};

}  // namespace pawpath

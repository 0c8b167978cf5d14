/*
 * Starts one endless tween sequence, picked by type, that turns the button about the angle it has
 * at start. Both sequences take this component as their target.
 */
#include "screens/ButtonAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

namespace pawpath {

void ButtonAnimation::Start() {
    switch (_type) {
    case AnimationType::Shake: DoShake(); break;
    case AnimationType::SmoothRotate: DoSmoothRotate(); break;
    }
}

void ButtonAnimation::DoShake() {
    Tween& shake = Tweens::ShakeRotation(GetGameObject(), _duration, _offset, kShakeVibrato, kShakeRandomness, true)
                       .SetEase(Ease::Linear);
    // With the defaults, 0.5 s of shaking is followed by 5 * 0.5 = 2.5 s of rest.
    Tweens::Sequence().Append(shake).AppendInterval(kRestPerDuration * _duration).SetLoops(-1).SetTarget(*this);
}

void ButtonAnimation::DoSmoothRotate() {
    GameObject& button = GetGameObject();
    const float z0 = button.GetTransform().LocalRotationZ();
    // Begins at the end where each loop finishes, so repeats join without a snap: for z0 = 0 and
    // offset 10, -10, 10, -10.
    button.GetTransform().SetLocalRotationZ(z0 - _offset);
    Tween& there = Tweens::LocalRotate(button, z0 + _offset, _duration).SetEase(Ease::InOutSine);
    Tween& back = Tweens::LocalRotate(button, z0 - _offset, _duration).SetEase(Ease::InOutSine);
    Tweens::Sequence().Append(there).Append(back).SetLoops(-1).SetTarget(*this);
}

}  // namespace pawpath

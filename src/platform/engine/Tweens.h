#pragma once
// Making tweens of scene objects. Each returns the new tween for further settings; its target is
// the object it changes unless SetTarget says otherwise.
#include "platform/engine/Tween.h"

namespace pawpath {

class GameObject;

namespace Tweens {

// Moves: world position, or local position; whole vector or one axis.
Tween& Move(GameObject& object, Vec3 to, float duration);
Tween& MoveX(GameObject& object, float to, float duration);
Tween& MoveY(GameObject& object, float to, float duration);
Tween& MoveZ(GameObject& object, float to, float duration);
Tween& LocalMove(GameObject& object, Vec3 to, float duration);
Tween& LocalMoveX(GameObject& object, float to, float duration);
Tween& LocalMoveY(GameObject& object, float to, float duration);
Tween& LocalMoveZ(GameObject& object, float to, float duration);

// Jumps to `to` in `jumps` hops of `height` above the straight path (the ease shapes the travel).
Tween& Jump(GameObject& object, Vec3 to, float height, int jumps, float duration);
Tween& LocalJump(GameObject& object, Vec3 to, float height, int jumps, float duration);

Tween& Scale(GameObject& object, Vec3 to, float duration);
Tween& Scale(GameObject& object, float to, float duration);  // all three axes
// Rotation about z in degrees, taking the way the numbers go (350 → 10 turns back 340°).
Tween& Rotate(GameObject& object, float toDegrees, float duration);
Tween& LocalRotate(GameObject& object, float toDegrees, float duration);

// Shakes the local position or rotation and takes it back where it was at the end; shakes that
// overlap add up (two quick shakes of the camera leave it where it was). vibrato: swings per second; randomness: 0-180 degrees of spread in
// each swing's direction; fadeOut: the swings shrink to nothing. Draws from the shared Random
// when the shake is made, so a seed gives the same shake. A float strength shakes in x and y.
Tween& ShakePosition(GameObject& object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);
Tween& ShakePosition(GameObject& object, float duration, float strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);
Tween& ShakeRotation(GameObject& object, float duration, float strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);

// A float through a getter and a setter (a widget's alpha). It has no target of its own: give it
// one with SetTarget so it dies with what it changes.
using Getter = InlineFunction<float(), 40>;
using Setter = InlineFunction<void(float), 40>;
Tween& To(Getter getter, Setter setter, float to, float duration);

Tween& Sequence();

// Kills every tween whose target is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int CountOf(const Object& target);

}  // namespace Tweens
}  // namespace pawpath

/*
 * Starts one endless tween at start, on the button's own transform.
 */
#include "screens/ButtonAction.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

namespace pawpath {

void ButtonAction::Start() {
    if (_animationType == AnimationType::Jump) JumpAction();
}

void ButtonAction::JumpAction() {
    GameObject& button = GetGameObject();
    Tween& jump = Tweens::LocalJump(button, button.GetTransform().LocalPosition(), kJumpHeight, kJumps, kJumpDuration)
                      .SetEase(Ease::Linear);
    // The jump ends where it began, so loops do not drift; a cycle lasts 0.5 + 2 = 2.5 s.
    Tweens::Sequence().Append(jump).AppendInterval(kRestSeconds).SetLoops(-1).SetUnscaled();
}

}  // namespace pawpath

#pragma once
// The widget tree of the board's hint control, for the "GameOffline" scene builder:
//
//   HintButtonParts hint = BuildHintButton(hud, UiDepth::kHud);
//   hint.button.SetAnchor(AnchorH::Right, AnchorV::Bottom, {-90, 110});
//   hint.button.onClick.Set(&board, &GameManagerOffline::HintTouched);
//
// The round hint button with, at its top-right corner, the stored hint count on a badge, or the
// video mark when there is none; ButtonHint on the button keeps them in step with the count.
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/ButtonHint.h"

namespace pawpath {

struct HintButtonParts {
    Button& button;
    ButtonHint& counter;
};

// Three widgets with depths firstDepth..firstDepth + 2.
HintButtonParts BuildHintButton(GameObject& parent, int firstDepth);

}  // namespace pawpath

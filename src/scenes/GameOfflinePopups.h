#pragma once
// The board screen's own overlays, wired to the board controller and hidden until it shows them:
//
//   "TapToStart"     the whole screen is the button; it holds the first boards of a run
//   "ContinuePopup"  the one continue of an attempt for a rewarded video: accept, decline
//
// Each registers itself with the board under its key (GameManagerOffline::Popup); its depth is
// its row of screens/UiDepth.h.
#include "board/GameManagerOffline.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

GameObject& BuildTapToStart(GameObject& uiRoot, GameManagerOffline& board);
GameObject& BuildContinuePopup(GameObject& uiRoot, GameManagerOffline& board);

}  // namespace pawpath

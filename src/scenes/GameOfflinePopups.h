#pragma once
// The board screen's own overlays, wired to the board controller and hidden until it shows them:
//
//   "TapToStart"     the whole screen is the button; it holds the first boards of a run; its
//                    words stand below the board
//   "ContinuePopup"  the one continue of an attempt for a rewarded video: accept, decline
//
// Each registers itself with the board under its key (GameManagerOffline::Popup); its depth is
// its row of screens/UiDepth.h.
#include "board/GameManagerOffline.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widget.h"

namespace pawpath {

// `bottomRow`: the HUD's row of buttons, which the words keep clear of.
GameObject& BuildTapToStart(GameObject& uiRoot, GameManagerOffline& board, Widget& bottomRow);
GameObject& BuildContinuePopup(GameObject& uiRoot, GameManagerOffline& board);

}  // namespace pawpath

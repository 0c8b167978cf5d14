#pragma once
// The board screen's own overlays, wired to the board controller and hidden until it shows them:
//
//   "TapToStart"     the whole screen is the button; it holds the first boards of a run; its
//                    words stand below the board
//   "ContinuePopup"  the one continue of an attempt for a rewarded video: accept, decline
#include "board/GameManagerOffline.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

inline constexpr int kTapToStartDepth = 900;      // over the HUD, so nothing else takes the tap
inline constexpr int kContinuePopupDepth = 950;   // under the ending overlay and the pause popup

GameObject& BuildTapToStart(GameObject& uiRoot, GameManagerOffline& board);
GameObject& BuildContinuePopup(GameObject& uiRoot, GameManagerOffline& board);

}  // namespace pawpath

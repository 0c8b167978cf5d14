#pragma once
// The widget tree of the single-player ending overlay, for the "GameOffline" scene builder:
//
//   EndingManagerOffline& ending = BuildEndingOverlay(uiRoot);
//   board._endingManager = &ending;
//
// Under `uiRoot` it makes an "EndingOverlay" object carrying the controller, with the clear
// content (level number on a star, continue x3, and continue shown 2.5 s later) and the game-over
// content (score and level, retry, home, rate), each over a dimmed screen, both hidden. Every
// control is wired to its handler.
#include "platform/engine/GameObject.h"
#include "screens/EndingManagerOffline.h"

namespace pawpath {

inline constexpr int kEndingOverlayDepth = 1000;  // over the board's HUD

EndingManagerOffline& BuildEndingOverlay(GameObject& uiRoot);

}  // namespace pawpath

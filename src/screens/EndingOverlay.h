#pragma once
// The widget tree of the single-player ending overlay, for the "GameOffline" scene builder:
//
//   const EndingOverlay ending = BuildEndingOverlay(uiRoot);
//   board._endingManager = &ending.screen;
//
// Under `uiRoot` it makes an "EndingOverlay" object carrying the controller, with the clear
// content (level number on a star, continue x3, and continue shown 2.5 s later) and the game-over
// content (score and level, retry, home, rate), each over a dimmed screen, both hidden. Every
// control is wired to its handler.
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/EndingManagerOffline.h"

namespace pawpath {

// What a scene wires further: the controller, and the game-over content's rate control.
struct EndingOverlay {
    EndingManagerOffline& screen;
    Button& rate;
};

EndingOverlay BuildEndingOverlay(GameObject& uiRoot);

}  // namespace pawpath

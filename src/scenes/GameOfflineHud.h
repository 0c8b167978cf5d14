#pragma once
// The board screen's controls around the tiles, on the 750 x 1334 canvas:
//
//   top row      pause · level plate ("{0:00}") · score plate · restart, and the time bar below;
//                lowered on tall screens
//   bottom row   shuffle (for a rewarded video) · hint (with ButtonHint's count or video mark)
//
// Each control is wired to the board controller, and the board's labels and bar are set.
#include "board/GameManagerOffline.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widget.h"

namespace pawpath {

// What the board screen's other builders place themselves by.
struct GameOfflineHud {
    Widget& bottomRow;
};

GameOfflineHud BuildGameOfflineHud(GameObject& uiRoot, GameManagerOffline& board);

}  // namespace pawpath

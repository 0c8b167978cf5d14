#pragma once
// The widget tree of the pause popup, for the "GameOffline" scene builder:
//
//   PauseManager& pause = BuildPausePopup(uiRoot);
//   board._pauseManager = &pause;
//
// Under `uiRoot` it makes a hidden "PausePopup" object carrying the controller: a dimmed screen
// with a panel, resume, back to the title and rate, wired to their handlers.
#include "platform/engine/GameObject.h"
#include "screens/PauseManager.h"

namespace pawpath {

inline constexpr int kPausePopupDepth = 1100;  // over the board's HUD and the ending overlay

PauseManager& BuildPausePopup(GameObject& uiRoot);

}  // namespace pawpath

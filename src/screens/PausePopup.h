#pragma once
// The widget tree of the pause popup, for the "GameOffline" scene builder:
//
//   const PausePopup pause = BuildPausePopup(uiRoot);
//   board._pauseManager = &pause.screen;
//
// Under `uiRoot` it makes a hidden "PausePopup" object carrying the controller: a dimmed screen
// with a panel, resume, back to the title and rate, wired to their handlers.
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/PauseManager.h"

namespace pawpath {

// What a scene wires further: the controller, the panel (the setting switches join it) and the
// rate control.
struct PausePopup {
    PauseManager& screen;
    GameObject& panel;
    Button& rate;
};

PausePopup BuildPausePopup(GameObject& uiRoot);

}  // namespace pawpath

#pragma once
// The sound and the vibration switch pairs as round buttons: each pair two buttons in one place,
// only the one that changes the setting shown (ButtonSound, ButtonVibrate).
#include "platform/engine/GameObject.h"
#include "platform/ui/Widget.h"

namespace pawpath {

struct PausePopup;

struct SwitchPlacement {
    AnchorH anchorH = AnchorH::Center;
    AnchorV anchorV = AnchorV::Center;
    Vec2 sound;    // anchor offsets, design pixels
    Vec2 vibrate;
    Vec2 size{92, 92};
    int depth = 0;
    bool lowerOnTallScreens = false;  // for a row anchored to the top edge
};

void AddSettingSwitches(GameObject& parent, const SwitchPlacement& placement);

// On the board's pause popup, between its title and its resume button.
void AddSettingSwitches(const PausePopup& pause);

}  // namespace pawpath

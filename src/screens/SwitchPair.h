#pragma once
// The two steps both switch pairs share: only the button that changes the setting is visible.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

// At start: the switch-on button hides while the setting is on, the switch-off one while it is off.
inline void HideIfAlreadySo(Component& button, bool switchesOn, bool settingOn) {
    if (switchesOn == settingOn) button.GetGameObject().SetActive(false);
}

// After a click: the other button of the pair shows and this one hides.
inline void HandOver(Component& button, const Ref<GameObject>& other) {
    if (other) other->SetActive(true);
    button.GetGameObject().SetActive(false);
}

}  // namespace pawpath

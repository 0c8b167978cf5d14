#pragma once
// One button of the vibration switch pair ("IsVibrate"), shaped like the sound pair. Switching on
// buzzes once so the player feels what was switched.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

class ButtonVibrate : public Component {
public:
    bool _isBtnOn = true;  // this button switches vibration on
    Ref<GameObject> _anotherVibrateButton;

    void OnClick();
    void RemapRefs(const CloneMap& map) override { map.Remap(_anotherVibrateButton); }

protected:
    void Start() override;
};

}  // namespace pawpath

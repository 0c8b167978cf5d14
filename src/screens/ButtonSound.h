#pragma once
// One button of the sound switch pair ("IsMute"): the switch-on button shows while sound is off,
// the switch-off button while it is on. A click switches, then shows the other button.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

class ButtonSound : public Component {
public:
    bool _isBtnOn = true;  // this button switches sound on
    Ref<GameObject> _anotherBtn;

    void OnClick();
    void RemapRefs(const CloneMap& map) override { map.Remap(_anotherBtn); }

protected:
    void Start() override;
};

}  // namespace pawpath

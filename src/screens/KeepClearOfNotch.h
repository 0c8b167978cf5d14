#pragma once
// Keeps a top-anchored widget clear of the band a tall phone gives its notch or camera hole: on a
// tall screen it lowers the widget's anchor by the band, once, at start. Put it after the
// component that sets the tall screen's anchor offset (RaiseUpYForiPhoneX), so the band comes on
// top of that offset.
#include "platform/engine/Component.h"

namespace pawpath {

class GameObject;

class KeepClearOfNotch : public Component {
public:
    static constexpr float kBand = 40;  // design pixels: about 34 dp on a 1080 x 2340 phone

protected:
    void Start() override;
};

// What a top row of the screen wears: the tall screen's lower anchor, then the notch band.
void LowerOnTallScreens(GameObject& topAnchored);

}  // namespace pawpath

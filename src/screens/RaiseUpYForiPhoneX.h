#pragma once
// Moves or stretches one object for the screen's shape, once, at start. Types 0 to 2 act only on
// tall screens; type 3 stretches on every screen.
#include "platform/engine/Component.h"

namespace pawpath {

enum class SupportType {
    RaiseUpPositionY = 0,        // world y × device scale × _factorForIPhoneX
    RaiseDownForTopAnchor = 1,   // the UI anchor's vertical pixel offset becomes −58 × device scale
    SetScaleYBigger = 2,         // local y scale × device scale
    ScaleDependingOnDevice = 3,  // y scale up to the screen shape, x scale down, neither below 1
};

class RaiseUpYForiPhoneX : public Component {
public:
    static constexpr float kTopAnchorOffset = -58;

    SupportType _supportType = SupportType::RaiseUpPositionY;
    float _factorForIPhoneX = 1;

    // Multiplies the local y scale by the device scale, once per call.
    void SetScaleYBigger();

protected:
    void Start() override;

private:
    void RaiseUpPositionY();
    void RaiseDownForTopAnchor();
    void ScaleDependingOnDevice();
};

}  // namespace pawpath

/*
 * Adjusts one object's position or scale by the device scale, once, from Start, which picks a
 * single adjustment by _supportType. The scale and position adjustments multiply the current
 * value, so running one again would compound it, while the anchor adjustment writes a fixed
 * result.
 */
#include "screens/RaiseUpYForiPhoneX.h"

#include <algorithm>

#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widget.h"
#include "screens/TransformExtension.h"

namespace pawpath {

void RaiseUpYForiPhoneX::Start() {
    if (CommonDefine::IsIPhoneX()) {
        switch (_supportType) {
        case SupportType::SetScaleYBigger: SetScaleYBigger(); break;
        case SupportType::RaiseDownForTopAnchor: RaiseDownForTopAnchor(); break;
        case SupportType::RaiseUpPositionY: RaiseUpPositionY(); break;
        // Left to the check after this block, which runs on every device; handling it here as well
        // would apply the scale twice on a tall screen.
        case SupportType::ScaleDependingOnDevice: break;
        }
    }
    if (_supportType == SupportType::ScaleDependingOnDevice) ScaleDependingOnDevice();
}

void RaiseUpYForiPhoneX::SetScaleYBigger() {
    Transform& t = GetTransform();
    TransformExtension::SetLocalScaleY(t, t.LocalScale().y * CommonDefine::GetDeviceScale());
}

void RaiseUpYForiPhoneX::RaiseUpPositionY() {
    Transform& t = GetTransform();
    // Works on the world position: y 100 with device scale 1.2 and factor 0.5 becomes 60.
    TransformExtension::SetPositionY(t, _factorForIPhoneX * (t.Position().y * CommonDefine::GetDeviceScale()));
}

void RaiseUpYForiPhoneX::RaiseDownForTopAnchor() {
    // Replaces the authored offset; an object that is not a widget has no anchor to move.
    if (auto* widget = GetGameObject().GetComponent<Widget>())
        widget->SetAnchorOffsetY(kTopAnchorOffset * CommonDefine::GetDeviceScale());
}

void RaiseUpYForiPhoneX::ScaleDependingOnDevice() {
    Transform& t = GetTransform();
    const float scale = CommonDefine::GetDeviceScale();
    // From a local scale of 1, device scale 1.25 gives y 1.25 and x 0.8, which is raised to 1;
    // device scale 0.8 keeps y at 1 and gives x 1.25.
    TransformExtension::SetLocalScaleY(t, std::max(1.0f, t.LocalScale().y * scale));
    TransformExtension::SetLocalScaleX(t, std::max(1.0f, t.LocalScale().x / scale));
}

}  // namespace pawpath

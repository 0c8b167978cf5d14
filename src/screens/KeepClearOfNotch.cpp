/*
 * Lowers a widget's anchor on tall screens and equips top rows with the two components that do it.
 */
#include "screens/KeepClearOfNotch.h"

#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widget.h"
#include "screens/RaiseUpYForiPhoneX.h"

namespace pawpath {

void KeepClearOfNotch::Start() {
    if (!CommonDefine::IsIPhoneX()) return;
    if (auto* widget = GetGameObject().GetComponent<Widget>()) widget->SetAnchorOffsetY(widget->AnchorOffsetY() - kBand);
}

void LowerOnTallScreens(GameObject& topAnchored) {
    // The first sets the offset outright, the second subtracts: at device scale 1.2, -69.6 - 40 =
    // -109.6.
    topAnchored.AddComponent<RaiseUpYForiPhoneX>()._supportType = SupportType::RaiseDownForTopAnchor;
    topAnchored.AddComponent<KeepClearOfNotch>();
}

}  // namespace pawpath

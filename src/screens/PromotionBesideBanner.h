#pragma once
// Keeps the cross-promotion strip from showing the game a banner shows at the same time: while a
// banner is on screen, the strip on this object leaves that game out (see
// CrossPromotionController::LeaveOut); with no banner every game is back.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "screens/CrossPromotionController.h"

namespace pawpath {

class PromotionBesideBanner : public Component {
public:
    Ref<CrossPromotionController> strip;

    void RemapRefs(const CloneMap& map) override { map.Remap(strip); }

protected:
    void Start() override { Check(); }
    void Update() override { Check(); }

private:
    void Check();
};

}  // namespace pawpath

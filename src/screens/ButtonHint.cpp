#include "screens/ButtonHint.h"

#include <string>

#include "core/CommonDefine.h"
#include "screens/ScreenHelpers.h"

namespace pawpath {

// Shown: listen, and read the saved count, which may have changed while the control was hidden
// and not listening (also the first show, before the first frame).
void ButtonHint::OnEnable() {
    CommonDefine::UpdateHint.Add(this, &ButtonHint::UpdateHint);
    UpdateHint(CommonDefine::GetTotalHints());
}

void ButtonHint::OnDisable() { CommonDefine::UpdateHint.Remove(this, &ButtonHint::UpdateHint); }

void ButtonHint::UpdateHint(int value) {
    const bool hasHints = value > 0;
    if (_lblHintNumber) {
        _lblHintNumber->SetText(std::to_string(value));
        _lblHintNumber->GetGameObject().SetActive(hasHints);
    }
    SetShown(_videoIcon, !hasHints);
}

void ButtonHint::RemapRefs(const CloneMap& map) {
    map.Remap(_lblHintNumber);
    map.Remap(_videoIcon);
}

}  // namespace pawpath

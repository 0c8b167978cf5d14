#pragma once
// The view on the board's hint control: the number of stored hints, or a video mark when there is
// none (a hint is then bought with a rewarded video). It follows the saved count through
// CommonDefine::UpdateHint exactly while it is shown.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

namespace pawpath {

class ButtonHint : public Component {
public:
    Ref<Label> _lblHintNumber;
    Ref<GameObject> _videoIcon;

    // The count as "{0}"; at 0 or below the number hides and the video mark shows.
    void UpdateHint(int value);

    void RemapRefs(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pawpath

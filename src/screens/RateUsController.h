#pragma once
// The rate prompt that the battle ending screen shows now and then. Its object is the prompt.
// Rating clears the saved rate flag for good; cancelling keeps it, so the prompt comes back.
#include "platform/engine/Component.h"

namespace pawpath {

class RateUsController : public Component {
public:
    void RateTouched();
    void CancelTouched();

protected:
    // The first time the prompt becomes active in its scene.
    void Start() override;
};

}  // namespace pawpath

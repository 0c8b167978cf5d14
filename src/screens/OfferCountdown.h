#pragma once
// The seconds left of an offer that goes away by itself, on a label of the offer: counted on the
// game's own time from the moment the offer shows, whole seconds rounded up ("Ends in 6 s" the
// moment it appears, "Ends in 1 s" in its last second). It only shows the time; whoever made the
// offer ends it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

namespace pawpath {

class OfferCountdown : public Component {
public:
    Ref<Label> label;
    float seconds = 6;

    int Shown() const { return shown_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float elapsed_ = 0;
    int shown_ = -1;
    std::string text_;
};

}  // namespace pawpath

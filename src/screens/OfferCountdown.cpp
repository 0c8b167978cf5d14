/*
 * Counts an offer's seconds down on its label, rewriting the text only when the whole number
 * changes.
 */
#include "screens/OfferCountdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace pawpath {

void OfferCountdown::OnEnable() {
    elapsed_ = 0;
    shown_ = -1;
    Show();
}

void OfferCountdown::Update() {
    elapsed_ += Time::DeltaTime();
    Show();
}

void OfferCountdown::Show() {
    // The small margin absorbs float drift: 5.00005 left reads 5, not 6.
    const int left = std::max(0, static_cast<int>(std::ceil(seconds - elapsed_ - 1e-4f)));
    if (left == shown_ || !label) return;
    shown_ = left;
    text_ = "Ends in " + std::to_string(left) + " s";
    label->SetText(text_);
}

}  // namespace pawpath

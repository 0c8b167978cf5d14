/*
 * Passes the shown banner's store id to the strip at start and on every update, so a changed
 * banner is followed.
 */
#include "screens/PromotionBesideBanner.h"

#include <string>

#include "platform/adsdk/AdOverlay.h"

namespace pawpath {

void PromotionBesideBanner::Check() {
    CrossPromotionController* controller = strip.Get();
    if (!controller) return;
    static const std::string kNone;
    const AdBanner* banner = AdBanner::Shown();
    controller->LeaveOut(banner ? banner->StoreId() : kNone);
}

}  // namespace pawpath

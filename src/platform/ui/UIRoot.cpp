/*
 * Fits the design canvas to a screen by the smaller of the two side ratios: 1500 × 1334 gives
 * scale 1 and a canvas 1500 wide. Sides below 1 count as 1, which keeps the scale above zero for
 * the divisions.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>

#include "platform/services/Device.h"

namespace pawpath {

UICanvas UICanvas::For(int screenWidth, int screenHeight) {
    UICanvas c;
    c.screenWidth = std::max(1, screenWidth);
    c.screenHeight = std::max(1, screenHeight);
    c.scale = std::min(float(c.screenWidth) / kDesignWidth, float(c.screenHeight) / kDesignHeight);
    c.width = float(c.screenWidth) / c.scale;
    c.height = float(c.screenHeight) / c.scale;
    return c;
}

UICanvas UICanvas::Current() { return For(Device::ScreenWidth(), Device::ScreenHeight()); }

}  // namespace pawpath

#pragma once
// The design canvas the widgets live on. It is 750 design pixels wide and as tall as the screen's
// shape makes it; a screen wider than the 750 × 1334 design keeps 1334 of height and widens
// instead. scale = min(W / 750, H / 1334), canvas = screen / scale: the canvas covers the screen
// exactly, one design pixel being `scale` screen pixels.
#include "platform/engine/Math.h"
#include "platform/sdl/DrawTypes.h"
#include "platform/ui/Geometry.h"

namespace pawpath {

struct UICanvas {
    static constexpr float kDesignWidth = 750;
    static constexpr float kDesignHeight = 1334;

    int screenWidth = 750;
    int screenHeight = 1334;
    float scale = 1;   // screen pixels per design pixel
    float width = 750;  // design pixels
    float height = 1334;

    static UICanvas For(int screenWidth, int screenHeight);
    // The canvas of the device's screen (Device::ScreenWidth/Height).
    static UICanvas Current();

    UIRect Rect() const { return {-width / 2, -height / 2, width / 2, height / 2}; }
    sdl::PointF ToScreen(Vec2 canvas) const {
        return {(canvas.x + width / 2) * scale, (height / 2 - canvas.y) * scale};
    }
    Vec2 FromScreen(sdl::PointF screen) const {
        return {screen.x / scale - width / 2, height / 2 - screen.y / scale};
    }
};

}  // namespace pawpath

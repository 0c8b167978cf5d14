/*
 * Finds the screen pixel to touch: a widget's centre is converted by the canvas, a tile's world
 * position by the main camera, which is given the canvas's screen size.
 */
#include "bot/ScreenPoint.h"

#include "board/AnimalTileOffline.h"
#include "platform/engine/Camera.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

namespace pawpath {

sdl::PointF ScreenPoint(const Widget& widget) { return UICanvas::Current().ToScreen(widget.CanvasBounds().Center()); }

std::optional<sdl::PointF> ScreenPoint(const AnimalTileOffline* tile) {
    const Camera* camera = Camera::Main();
    if (!tile || !camera) return std::nullopt;
    const UICanvas canvas = UICanvas::Current();
    const Vec2 at = camera->WorldToScreenPoint(tile->GetTransform().Position(), canvas.screenWidth, canvas.screenHeight);
    return sdl::PointF{at.x, at.y};
}

}  // namespace pawpath

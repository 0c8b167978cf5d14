#pragma once
// Where a player would touch to hit a widget or a tile, in screen pixels.
#include <optional>

#include "platform/sdl/Input.h"

namespace pawpath {

class AnimalTileOffline;
class Widget;

sdl::PointF ScreenPoint(const Widget& widget);
// None without a tile or a main camera.
std::optional<sdl::PointF> ScreenPoint(const AnimalTileOffline* tile);

}  // namespace pawpath

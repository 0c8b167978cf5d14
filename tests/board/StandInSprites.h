#pragma once
// Pictures without textures, of the sizes the real ones have: the layout, the touch colliders and
// the path lines only need sizes. Shared by the board tests and the board benchmarks.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Sprite.h"

namespace pawpath::test {

// Pictures are made at twice their design size, 200 pixels to a unit.
inline std::shared_ptr<const Sprite> StandInSprite(std::string_view resource) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(resource.substr(resource.rfind('/') + 1));
    sprite->pixelsPerUnit = 200;
    if (resource.starts_with("Animals/")) {
        sprite->width = sprite->height = 160;
    } else if (resource == "Tiles/Line") {
        sprite->width = 48;
        sprite->height = 64;
    } else {
        sprite->width = 200;  // tile faces and the border
        sprite->height = 224;
    }
    return sprite;
}

}  // namespace pawpath::test

#pragma once
// A sprite: a named region of a texture with its size in pixels, how many pixels make one world
// unit, and its pivot. The texture itself belongs to the drawing backend, which derives its
// texture type from TextureData; the engine core only carries it along.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/services/TextureData.h"

namespace pawpath {

struct Sprite {
    static constexpr float kPixelsPerUnit = 100;

    std::string name;
    int width = 0;   // pixels
    int height = 0;
    int textureX = 0;  // top-left corner of the region inside the texture, pixels
    int textureY = 0;
    float pixelsPerUnit = kPixelsPerUnit;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner
    std::shared_ptr<const TextureData> texture;

    Vec2 SizeInUnits() const {
        return pixelsPerUnit > 0 ? Vec2{width / pixelsPerUnit, height / pixelsPerUnit} : Vec2{};
    }
};

}  // namespace pawpath

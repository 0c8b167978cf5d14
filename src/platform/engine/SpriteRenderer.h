#pragma once
// Draws a sprite at its object's transform. The drawing pass draws renderers of higher sorting
// order over lower ones; the renderer's own data is all here.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace pawpath {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;  // none: nothing is drawn
    Color color = Color::White();          // tint and alpha
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    // The world box the sprite covers: its size in units (pixels ÷ pixels per unit) through the
    // object's scale and rotation, around the pivot at the object's position. Depth is 0. With no
    // sprite, an empty box at the object's position.
    Bounds GetBounds() const;
};

}  // namespace pawpath

/*
 * Computes a sprite's world box; a 2 by 1 unit sprite with a centred pivot spans (-1, -0.5) to (1,
 * 0.5) locally.
 */
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/GameObject.h"

namespace pawpath {

Bounds SpriteRenderer::GetBounds() const {
    const Transform& t = GetTransform();
    if (!sprite) return {t.Position(), {}};
    const Vec2 size = sprite->SizeInUnits();
    const Vec2 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    return t.WorldBox(lo, lo + size);
}

}  // namespace pawpath

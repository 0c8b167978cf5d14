#pragma once
// Box colliders and the point query that finds the object under the pointer.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace pawpath {

class GameObject;

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};  // local units, before the object's scale
    Vec2 offset;

    // Whether the world point lies inside the box (through scale and rotation).
    bool OverlapPoint(Vec2 world) const;
    Bounds GetBounds() const;  // world, axis-aligned
};

class Physics2D {
public:
    // The object of the topmost enabled collider on an active object that contains the point:
    // the one whose object's SpriteRenderer has the highest sorting order (no renderer counts as
    // 0); among equal orders the collider created last, as it is drawn last. nullptr when none.
    static GameObject* OverlapPoint(Vec2 world);
    // Every such object, topmost first.
    static std::vector<GameObject*> OverlapPointAll(Vec2 world);
};

}  // namespace pawpath

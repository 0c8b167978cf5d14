#pragma once
// Places on the UI canvas: design pixels, x to the right, y up, origin at the canvas centre.
#include "platform/engine/Math.h"

namespace pawpath {

struct UIRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    Vec2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    // Moves every edge inwards (negative: outwards).
    UIRect Inset(float left, float right, float top, float bottom) const {
        return {xMin + left, yMin + bottom, xMax - right, yMax - top};
    }
};

// A widget's place relative to the canvas: its local point p lands at origin + R(rotation)(scale·p).
struct UIFrame {
    Vec2 origin;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 local) const {
        return origin + RotateZ(Vec3{local.x * scale.x, local.y * scale.y, 0}, rotation).XY();
    }
    // The local point that lands at `p`; a zero scale maps everything to the origin.
    Vec2 Inverse(Vec2 p) const {
        const Vec2 turned = RotateZ(Vec3(p - origin), -rotation).XY();
        return {scale.x != 0 ? turned.x / scale.x : 0, scale.y != 0 ? turned.y / scale.y : 0};
    }
    // This frame followed by a child's own placement inside it.
    UIFrame Then(const UIFrame& child) const {
        return {Apply(child.origin), rotation + child.rotation, {scale.x * child.scale.x, scale.y * child.scale.y}};
    }
};

}  // namespace pawpath

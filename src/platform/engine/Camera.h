#pragma once
// An orthographic camera looking down the z axis at its object's position. Screen coordinates
// are pixels with the origin at the top-left corner and y growing downwards (as the window and
// the pointer report them). The camera's rotation is not used.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pawpath {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, world units
    Color backgroundColor = Color::Black();

    // The first enabled camera on an active object, in creation order; nullptr when none.
    static Camera* Main();

    // View size in world units for a screen of width × height pixels.
    Vec2 ViewSize(int width, int height) const;
    Vec2 WorldToScreenPoint(Vec3 world, int width, int height) const;
    // z of the result is 0.
    Vec3 ScreenToWorldPoint(Vec2 screen, int width, int height) const;
};

}  // namespace pawpath

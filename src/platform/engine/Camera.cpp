/*
 * Converts between world units and screen pixels for a view centred on the camera's position, and
 * finds the camera in use. Both conversions take their scale from ViewSize, and for positive sizes
 * they undo each other in x and y.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

namespace pawpath {

Camera* Camera::Main() {
    Camera* main = nullptr;
    Engine::Current().ForEachComponent([&](Component& c) {
        // An enabled component of another type casts to null, so the search goes on until a camera
        // is found.
        if (!main && c.IsActiveAndEnabled()) main = dynamic_cast<Camera*>(&c);
    });
    return main;
}

Vec2 Camera::ViewSize(int width, int height) const {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return {2 * orthographicSize * aspect, 2 * orthographicSize};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, int width, int height) const {
    const Vec2 view = ViewSize(width, height);
    const Vec3 eye = GetTransform().Position();
    if (view.x <= 0 || view.y <= 0) return {width * 0.5f, height * 0.5f};
    // With orthographicSize 5 on 800 × 600 the view is 10 units high, so a point 5 above the
    // camera lands at 300 - 5 / 10 * 600 = 0, the top edge.
    return {(world.x - eye.x) / view.x * width + width * 0.5f, height * 0.5f - (world.y - eye.y) / view.y * height};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, int width, int height) const {
    const Vec2 view = ViewSize(width, height);
    const Vec3 eye = GetTransform().Position();
    if (width <= 0 || height <= 0) return {eye.x, eye.y, 0};
    return {eye.x + (screen.x - width * 0.5f) / width * view.x, eye.y + (height * 0.5f - screen.y) / height * view.y, 0};
}

}  // namespace pawpath

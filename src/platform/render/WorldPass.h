#pragma once
// The world drawing pass: every enabled SpriteRenderer on an active object, lower sorting orders
// first and equal orders in creation order, seen through the main camera (its orthographic
// size and position, so a shake of the camera's object shakes the view) and drawn in screen
// pixels with the object's rotation, scale, the renderer's tint, alpha and flips.
// The list of renderers is kept between frames: a steady frame allocates nothing.
#include <optional>
#include <vector>

#include "platform/sdl/Canvas.h"

namespace pawpath {

class Camera;
class SpriteRenderer;

class WorldPass {
public:
    WorldPass();

    // Clears the screen with the main camera's background colour (black without a camera) and
    // draws the world. width × height is the screen in pixels.
    void Draw(sdl::Canvas& canvas, int width, int height);
    // Renderers drawn by the last Draw (off-screen ones are skipped).
    int DrawnLastFrame() const { return drawn_; }
    // Whether the last Draw cleared the screen (no opaque backdrop covered it).
    bool ClearedLastFrame() const { return cleared_; }

    // Where and how a renderer lands on a screen of width × height pixels through `camera`;
    // empty when it has no sprite with a texture of the SDL backend.
    static std::optional<sdl::TextureDraw> Place(const SpriteRenderer& renderer, const Camera& camera, int width,
                                                 int height);

private:
    struct Entry {
        int order;
        int sequence;  // creation order among this frame's renderers
        const SpriteRenderer* renderer;
    };
    void Collect();

    std::vector<Entry> entries_;
    int drawn_ = 0;
    bool cleared_ = false;
};

}  // namespace pawpath

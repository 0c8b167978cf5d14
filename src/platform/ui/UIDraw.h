#pragma once
// What a widget draws with: the canvas, the design-to-screen mapping and the resources, plus the
// shapes widgets share (a picture stretched over a rectangle, a 9-slice panel, text in a box).
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Resources.h"
#include "platform/sdl/Texture.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {

// Borders of a 9-slice picture, in design pixels: they keep their size, the middle stretches.
struct UIBorder {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool Empty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
};

struct TextLook {
    int points = 32;  // design pixels
    Color color = Color::Black();
    sdl::TextAlign align = sdl::TextAlign::Centre;
    float wrapWidth = 0;  // design pixels; 0 breaks only at '\n'
    bool outline = false;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    float effectDistance = 2;  // design pixels
};

class UIDrawContext {
public:
    UIDrawContext(sdl::Canvas& canvas, const UICanvas& screen, sdl::Resources* resources)
        : canvas_(canvas), screen_(screen), resources_(resources) {}

    sdl::Canvas& Canvas() const { return canvas_; }
    const UICanvas& Screen() const { return screen_; }
    sdl::Resources* Resources() const { return resources_; }

    // A region of the texture (all of it when null; picture pixels from the top-left) over
    // `rect` of a widget placed by `frame`.
    void DrawTexture(const sdl::Texture& texture, const sdl::PixelRect* region, const UIFrame& frame,
                     const UIRect& rect, Color tint, float alpha) const;
    // The same for a sprite's region of its texture (or `region` of that texture).
    void DrawSprite(const Sprite& sprite, const UIFrame& frame, const UIRect& rect, Color tint, float alpha,
                    const sdl::PixelRect* region = nullptr) const;
    // The sprite over `rect`, shown only where it lies inside `shown` (a bar's fill): the whole
    // picture at one size, cut on the screen, so a fill that changes its width draws from the
    // same copy. False (nothing drawn) when the frame is turned.
    bool DrawSpriteCut(const Sprite& sprite, const UIFrame& frame, const UIRect& rect, const UIRect& shown,
                       Color tint, float alpha) const;
    // The same with corners that keep their size (a 9-slice panel).
    void DrawSliced(const Sprite& sprite, const UIBorder& border, const UIFrame& frame, const UIRect& rect,
                    Color tint, float alpha) const;
    // Text in the rectangle: horizontally as the look aligns it, vertically centred. Scales with
    // the frame's vertical scale; rotation is not applied to text.
    void DrawText(const sdl::Font& font, std::string_view text, const TextLook& look, const UIFrame& frame,
                  const UIRect& rect, float alpha) const;
    // The size the text covers, in design pixels.
    Vec2 MeasureText(const sdl::Font& font, std::string_view text, const TextLook& look, float scale = 1) const;

private:
    sdl::Canvas& canvas_;
    const UICanvas& screen_;
    sdl::Resources* resources_;
};

}  // namespace pawpath

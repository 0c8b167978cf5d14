#pragma once
// Immediate-mode drawing in phone pixels onto a Display: clear, textures, filled rectangles and
// text. Rendered text is cached (least recently used goes first), so a label that does not
// change costs no rasterising and no allocation per frame. On the software renderer, sprites that
// keep their size are drawn from copies resampled once (see ResizeCache).
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/ResizeCache.h"
#include "platform/sdl/Texture.h"
#include "platform/sdl/TextCache.h"

namespace pawpath::sdl {

class Display;

struct TextureDraw {
    std::optional<PixelRect> source{};  // the whole texture when empty
    PointF centre{};
    SizeF size{};       // a negative width or height mirrors along that axis
    float degrees = 0;  // clockwise, about the centre
    Rgba tint{};        // multiplies the texture's colours; a is the opacity
    Flip flip = Flip::None;
};

struct TextStyle {
    Rgba colour{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
};

class Canvas {
public:
    // The display must outlive the canvas.
    explicit Canvas(Display& display, std::size_t textCacheEntries = 128);

    void Clear(Rgba colour);
    void DrawTexture(const Texture& texture, const TextureDraw& how);
    void FillRect(const RectF& rect, Rgba colour);

    // Text in UTF-8 at `points`. `anchor` is the top of the block, at its left edge, centre or
    // right edge as the style's alignment says; lines inside the block align the same way.
    void DrawText(const Font& font, int points, std::string_view text, PointF anchor, const TextStyle& style);
    // The size DrawText would cover (colour does not matter).
    SizeF MeasureText(const Font& font, int points, std::string_view text, const TextStyle& style = {});

    // How often text has been rasterised so far: what the cache saved is visible in tests.
    std::size_t TextRenders() const { return text_.Renders(); }

private:
    Display& display_;
    bool software_;
    std::size_t screenPixels_;
    TextCache text_;
    ResizeCache resized_;  // software rendering only
};

}  // namespace pawpath::sdl

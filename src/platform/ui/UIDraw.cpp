/*
 * Turns rectangles and text in a widget's design units into canvas draws in screen pixels. Points
 * go through the widget's frame and then the screen mapping, while sizes are multiplied by both
 * scales. Pictures end in DrawTexture: the sliced and cut forms choose rectangles, regions or a
 * clip and go on through DrawSprite. Text is drawn and measured with the same rounding to whole
 * points, so a measurement taken at the frame's vertical scale matches what is drawn.
 */
#include "platform/ui/UIDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawColor.h"
#include "platform/sdl/Texture.h"

namespace pawpath {
namespace {

// At least 1: a size of 1 at scale 0.2 would round to 0.
int ScaledPoints(int points, float scale) { return std::max(1, int(std::lround(float(points) * scale))); }

sdl::TextStyle StyleFor(const TextLook& look, float scale, sdl::Rgba colour) {
    sdl::TextStyle style;
    style.colour = colour;
    style.align = look.align;
    // A positive wrap width stays at least 1, since 0 stands for no wrapping.
    style.wrapWidth = look.wrapWidth > 0 ? std::max(1, int(std::lround(look.wrapWidth * scale))) : 0;
    return style;
}

}  // namespace

void UIDrawContext::DrawTexture(const sdl::Texture& texture, const sdl::PixelRect* region, const UIFrame& frame,
                                const UIRect& rect, Color tint, float alpha) const {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    sdl::TextureDraw draw;
    if (region) {
        // Empty regions are dropped here, which DrawSliced relies on for borders of zero width.
        if (region->w <= 0 || region->h <= 0) return;
        if (region->x != 0 || region->y != 0 || region->w != texture.Width() || region->h != texture.Height()) {
            draw.source = *region;
        }
    }
    draw.centre = screen_.ToScreen(frame.Apply(rect.Center()));
    draw.size = {rect.Width() * frame.scale.x * screen_.scale, rect.Height() * frame.scale.y * screen_.scale};
    // The sign flips because canvas y grows upwards and screen y downwards.
    draw.degrees = -frame.rotation;
    draw.tint = ToRgba(tint, alpha);
    canvas_.DrawTexture(texture, draw);
}

void UIDrawContext::DrawSprite(const Sprite& sprite, const UIFrame& frame, const UIRect& rect, Color tint,
                               float alpha, const sdl::PixelRect* region) const {
    const auto* texture = dynamic_cast<const sdl::Texture*>(sprite.texture.get());
    if (!texture) return;
    // Regions are in the texture's pixels, so a sprite that is part of a larger texture starts at
    // its own offset.
    const sdl::PixelRect whole{sprite.textureX, sprite.textureY, sprite.width, sprite.height};
    DrawTexture(*texture, region ? region : &whole, frame, rect, tint, alpha);
}

bool UIDrawContext::DrawSpriteCut(const Sprite& sprite, const UIFrame& frame, const UIRect& rect,
                                  const UIRect& shown, Color tint, float alpha) const {
    // The clip is an upright rectangle and cannot follow a turned frame; the caller has to draw
    // another way, as Slider does with a cropped region.
    if (frame.rotation != 0) return false;
    // True with nothing drawn means the work is done, so the caller does not fall back.
    if (shown.Width() <= 0 || shown.Height() <= 0) return true;
    const sdl::PointF a = screen_.ToScreen(frame.Apply({shown.xMin, shown.yMin}));
    const sdl::PointF b = screen_.ToScreen(frame.Apply({shown.xMax, shown.yMax}));
    // Cut across at the shown edges, on whole pixels; along the other way the picture's own
    // edges (and a pixel of filtering beyond them) are kept.
    const int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    const int y0 = int(std::floor(std::min(a.y, b.y))) - 2, y1 = int(std::ceil(std::max(a.y, b.y))) + 2;
    sdl::PixelRect cut{x0, y0, x1 - x0, y1 - y0};
    const std::optional<sdl::PixelRect> outer = canvas_.Clip();
    // The cut stays inside a clip already set: 80 to 130 under one ending at 100 becomes 80 to
    // 100, 20 wide.
    if (outer) {
        const int cx0 = std::max(cut.x, outer->x), cy0 = std::max(cut.y, outer->y);
        const int cx1 = std::min(cut.x + cut.w, outer->x + outer->w), cy1 = std::min(cut.y + cut.h, outer->y + outer->h);
        cut = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    }
    if (cut.w <= 0 || cut.h <= 0) return true;
    canvas_.SetClip(cut);
    DrawSprite(sprite, frame, rect, tint, alpha);
    // Later draws must not be held to this cut.
    canvas_.SetClip(outer);
    return true;
}

void UIDrawContext::DrawSliced(const Sprite& sprite, const UIBorder& border, const UIFrame& frame,
                               const UIRect& rect, Color tint, float alpha) const {
    if (border.Empty()) return DrawSprite(sprite, frame, rect, tint, alpha);
    // Picture pixels per design pixel.
    const float density = sprite.pixelsPerUnit / 100.0f;
    // Borders shrink together when the rectangle is smaller than both of them.
    const float fitX = std::min(1.0f, rect.Width() / std::max(1e-3f, border.left + border.right));
    // Borders of 30 and 30 in a height of 40 give 40 / 60, so each takes 20. The small floor
    // avoids dividing by zero when both are 0.
    const float fitY = std::min(1.0f, rect.Height() / std::max(1e-3f, border.top + border.bottom));
    const float xs[4] = {rect.xMin, rect.xMin + border.left * fitX, rect.xMax - border.right * fitX, rect.xMax};
    // Falling from top to bottom, because canvas y grows upwards, to match the picture rows in py.
    const float ys[4] = {rect.yMax, rect.yMax - border.top * fitY, rect.yMin + border.bottom * fitY, rect.yMin};
    // The picture's borders do not shrink with fitX: at density 2 a border of 20 covers 40 picture
    // pixels, squeezed into whatever room it has.
    const int px[4] = {0, int(std::lround(border.left * density)), sprite.width - int(std::lround(border.right * density)),
                       sprite.width};
    const int py[4] = {0, int(std::lround(border.top * density)),
                       sprite.height - int(std::lround(border.bottom * density)), sprite.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const UIRect part{xs[col], ys[row + 1], xs[col + 1], ys[row]};
            const sdl::PixelRect region{sprite.textureX + px[col], sprite.textureY + py[row], px[col + 1] - px[col],
                                        py[row + 1] - py[row]};
            DrawSprite(sprite, frame, part, tint, alpha, &region);
        }
    }
}

void UIDrawContext::DrawText(const sdl::Font& font, std::string_view text, const TextLook& look,
                             const UIFrame& frame, const UIRect& rect, float alpha) const {
    if (text.empty() || alpha <= 0) return;
    // Only the vertical scale sizes the text; the horizontal one just widens the rectangle it is
    // aligned in.
    const float scale = screen_.scale * std::abs(frame.scale.y);
    if (scale <= 0) return;
    const int points = ScaledPoints(look.points, scale);
    const sdl::TextStyle style = StyleFor(look, scale, ToRgba(look.color, alpha));
    const sdl::SizeF block = canvas_.MeasureText(font, points, text, style);
    // The rectangle on the screen, around its centre, scaled but not turned.
    const sdl::PointF centre = screen_.ToScreen(frame.Apply(rect.Center()));
    const float halfW = rect.Width() * std::abs(frame.scale.x) * screen_.scale / 2;
    float x = centre.x;
    if (look.align == sdl::TextAlign::Left) x -= halfW;
    if (look.align == sdl::TextAlign::Right) x += halfW;
    const sdl::PointF anchor{x, centre.y - block.h / 2};
    const float d = look.effectDistance * scale;
    // Shadow, then outline, then the text itself, as each later draw covers the earlier ones.
    if (look.shadow) {
        sdl::TextStyle s = StyleFor(look, scale, ToRgba(look.shadowColor, alpha));
        canvas_.DrawText(font, points, text, {anchor.x + d, anchor.y + d}, s);
    }
    if (look.outline) {
        const sdl::TextStyle s = StyleFor(look, scale, ToRgba(look.outlineColor, alpha));
        constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& o : kAround) canvas_.DrawText(font, points, text, {anchor.x + o[0] * d, anchor.y + o[1] * d}, s);
    }
    canvas_.DrawText(font, points, text, anchor, style);
}

Vec2 UIDrawContext::MeasureText(const sdl::Font& font, std::string_view text, const TextLook& look,
                                float scale) const {
    const float s = screen_.scale * std::abs(scale);
    if (text.empty() || s <= 0) return {};
    const int points = ScaledPoints(look.points, s);
    const sdl::SizeF block = canvas_.MeasureText(font, points, text, StyleFor(look, s, {}));
    // Back to units before the frame's scale, so the result compares with widths in the widget's
    // rectangle: 170 pixels at an s of 0.5 are 340.
    return {block.w / s, block.h / s};
}

}  // namespace pawpath

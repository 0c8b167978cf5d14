#include "platform/sdl/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/Display.h"

namespace pawpath::sdl {
namespace {

// Sprites of a screen at their drawn sizes: a board's tiles and animals come in a few sizes.
constexpr std::size_t kResizedCopies = 256;
// In screens' worth of bytes: about a backdrop and an overlay the size of the screen (what one
// frame draws is kept even beyond it).
constexpr std::size_t kResizedScreens = 2;
// Texts: half a screen's worth of bytes holds every label of a busy screen many times over.
constexpr std::size_t kTextHalfScreens = 1;

void Tint(SDL_Texture* native, Rgba colour) {
    SDL_SetTextureColorMod(native, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(native, colour.a);
}

std::uint8_t Modulate(std::uint8_t a, std::uint8_t b) { return std::uint8_t((unsigned(a) * b + 127) / 255); }

// Cuts a draw of `src` onto `dst` to the part on a width x height screen; false when none of it
// is. The source is cut on whole pixels, so the draw is clamped to the screen after: under a
// pixel of stretch.
bool ClipToScreen(SDL_Rect& src, SDL_FRect& dst, float width, float height) {
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, width), y1 = std::min(dst.y + dst.h, height);
    if (!(x0 < x1 && y0 < y1) || src.w <= 0 || src.h <= 0) return false;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return true;
    const float kx = float(src.w) / dst.w, ky = float(src.h) / dst.h;  // source pixels per screen pixel
    const int sx0 = std::clamp(int(std::floor(float(src.x) + (x0 - dst.x) * kx)), src.x, src.x + src.w - 1);
    const int sy0 = std::clamp(int(std::floor(float(src.y) + (y0 - dst.y) * ky)), src.y, src.y + src.h - 1);
    const int sx1 = std::clamp(int(std::ceil(float(src.x) + (x1 - dst.x) * kx)), sx0 + 1, src.x + src.w);
    const int sy1 = std::clamp(int(std::ceil(float(src.y) + (y1 - dst.y) * ky)), sy0 + 1, src.y + src.h);
    const float mx0 = std::max(0.0f, dst.x + float(sx0 - src.x) / kx);
    const float my0 = std::max(0.0f, dst.y + float(sy0 - src.y) / ky);
    const float mx1 = std::min(width, dst.x + float(sx1 - src.x) / kx);
    const float my1 = std::min(height, dst.y + float(sy1 - src.y) / ky);
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    dst = {mx0, my0, mx1 - mx0, my1 - my0};
    return true;
}

std::size_t ScreenBytes(const Display& display) {
    return std::size_t(display.Width()) * std::size_t(display.Height()) * 4;
}

}  // namespace

Canvas::Canvas(Display& display, std::size_t textCacheEntries)
    : display_(display),
      software_(display.SoftwareRendering()),
      screenPixels_(std::size_t(display.Width()) * std::size_t(display.Height())),
      text_(display, textCacheEntries, kTextHalfScreens * ScreenBytes(display) / 2),
      resized_(display, kResizedCopies, kResizedScreens * ScreenBytes(display)) {}

void Canvas::Clear(Rgba colour) {
    SDL_Renderer* r = display_.Native();
    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(r);
}

void Canvas::FillRect(const RectF& rect, Rgba colour) {
    if (colour.a == 0) return;
    SDL_Renderer* r = display_.Native();
    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
    // An opaque fill is a plain store, far cheaper than a blend that changes nothing.
    if (colour.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(r, &area);
    if (colour.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void Canvas::DrawTexture(const Texture& texture, const TextureDraw& how) {
    if (how.tint.a == 0 || how.size.w == 0 || how.size.h == 0 || !texture.Drawable()) return;
    int flip = int(how.flip);
    if (how.size.w < 0) flip ^= SDL_FLIP_HORIZONTAL;
    if (how.size.h < 0) flip ^= SDL_FLIP_VERTICAL;
    const float w = std::abs(how.size.w), h = std::abs(how.size.h);
    SDL_FRect dst{how.centre.x - w / 2, how.centre.y - h / 2, w, h};
    if (const auto& colour = texture.Uniform(); colour && how.degrees == 0) {
        // A picture of one colour (a dimmer) needs neither its pixels nor a copy at this size.
        const Rgba c = *colour;
        FillRect({dst.x, dst.y, dst.w, dst.h}, {Modulate(c.r, how.tint.r), Modulate(c.g, how.tint.g),
                                                Modulate(c.b, how.tint.b), Modulate(c.a, how.tint.a)});
        return;
    }
    SDL_Rect src{};
    const SDL_Rect* srcPtr = nullptr;
    if (how.source) {
        src = {how.source->x, how.source->y, how.source->w, how.source->h};
        srcPtr = &src;
    }
    const Texture* drawn = &texture;
    bool nearest = false;
    if (software_) {
        const int iw = int(std::lround(w)), ih = int(std::lround(h));
        const bool scaled = how.source ? (iw != src.w || ih != src.h) : (iw != texture.Width() || ih != texture.Height());
        if (const Texture* copy = scaled ? resized_.Get(texture, how.source, iw, ih) : nullptr) {
            drawn = copy;
            srcPtr = nullptr;
        }
        // The software renderer cuts a rectangle down to whole pixels: a picture drawn a fraction
        // short of its size would be resampled, through a temporary as large as itself, every
        // frame. Drawn 1:1, it lands on whole pixels at exactly its size.
        const int shownW = srcPtr ? src.w : drawn->Width(), shownH = srcPtr ? src.h : drawn->Height();
        if (shownW == iw && shownH == ih) {
            dst = {std::round(dst.x), std::round(dst.y), float(iw), float(ih)};
            const bool blended = !(drawn->Opaque() && how.tint.a == 255);
            const PixelRect part{src.x, src.y, src.w, src.h};
            if (blended && how.degrees == 0 && flip == SDL_FLIP_NONE &&
                display_.BlendDirect(*drawn, srcPtr ? &part : nullptr, int(dst.x), int(dst.y), how.tint)) {
                return;
            }
        } else if (how.degrees == 0 && flip == SDL_FLIP_NONE) {
            // Scaled (a size that changes), the software renderer first scales the picture into
            // a temporary as large as the draw when it crosses the screen's edge, or when it is
            // blended with linear filtering. Only the part on screen is drawn; and a picture of
            // half the screen or more drawn near its size (an overlay pressed) samples nearest
            // for those few frames, which at that scale looks the same.
            if (!srcPtr) src = {0, 0, drawn->Width(), drawn->Height()};
            srcPtr = &src;
            const float sx = float(iw) / float(shownW), sy = float(ih) / float(shownH);
            const bool nearOneToOne = sx > 0.8f && sx < 1.25f && sy > 0.8f && sy < 1.25f;
            nearest = nearOneToOne && 2 * std::size_t(iw) * std::size_t(ih) >= screenPixels_;
            if (!ClipToScreen(src, dst, float(display_.Width()), float(display_.Height()))) return;
        }
    }
    SDL_Texture* native = drawn->Native();
    if (!native) return;
    Tint(native, how.tint);
    // An opaque picture drawn whole and upright is a straight copy, much cheaper than a blend.
    const bool copy = drawn->Opaque() && how.tint.a == 255 && how.degrees == 0;
    SDL_SetTextureBlendMode(native, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The plain copy is the software renderer's fast path; rotation and mirroring need the other.
    if (nearest) SDL_SetTextureScaleMode(native, SDL_ScaleModeNearest);
    if (how.degrees == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(display_.Native(), native, srcPtr, &dst);
    } else {
        SDL_RenderCopyExF(display_.Native(), native, srcPtr, &dst, how.degrees, nullptr, SDL_RendererFlip(flip));
    }
    if (nearest) {
        SDL_RenderFlush(display_.Native());  // the queued copy reads the mode when it runs
        SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    }
}

void Canvas::DrawText(const Font& font, int points, std::string_view text, PointF anchor, const TextStyle& style) {
    const Texture* texture = text_.Get(font, points, text, style.wrapWidth, style.align);
    if (!texture || style.colour.a == 0) return;
    SDL_Texture* native = texture->Native();
    if (!native) return;
    Tint(native, style.colour);
    const auto w = float(texture->Width()), h = float(texture->Height());
    float left = anchor.x;
    if (style.align == TextAlign::Centre) left -= w / 2;
    if (style.align == TextAlign::Right) left -= w;
    // Whole pixels keep glyph edges sharp.
    const SDL_FRect dst{std::round(left), std::round(anchor.y), w, h};
    SDL_RenderCopyF(display_.Native(), native, nullptr, &dst);
}

SizeF Canvas::MeasureText(const Font& font, int points, std::string_view text, const TextStyle& style) {
    const Texture* texture = text_.Get(font, points, text, style.wrapWidth, style.align);
    if (!texture) return {};
    return {float(texture->Width()), float(texture->Height())};
}

}  // namespace pawpath::sdl

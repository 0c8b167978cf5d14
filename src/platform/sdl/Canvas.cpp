#include "platform/sdl/Canvas.h"

#include <SDL.h>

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

std::size_t ScreenBytes(const Display& display) {
    return std::size_t(display.Width()) * std::size_t(display.Height()) * 4;
}

}  // namespace

Canvas::Canvas(Display& display, std::size_t textCacheEntries)
    : display_(display),
      software_(display.SoftwareRendering()),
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
        if (shownW == iw && shownH == ih) dst = {std::round(dst.x), std::round(dst.y), float(iw), float(ih)};
    }
    SDL_Texture* native = drawn->Native();
    if (!native) return;
    Tint(native, how.tint);
    // An opaque picture drawn whole and upright is a straight copy, much cheaper than a blend.
    const bool copy = drawn->Opaque() && how.tint.a == 255 && how.degrees == 0;
    SDL_SetTextureBlendMode(native, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The plain copy is the software renderer's fast path; rotation and mirroring need the other.
    if (how.degrees == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(display_.Native(), native, srcPtr, &dst);
    } else {
        SDL_RenderCopyExF(display_.Native(), native, srcPtr, &dst, how.degrees, nullptr, SDL_RendererFlip(flip));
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

#include "platform/sdl/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The screen is compared with the last frame in squares of this many pixels.
constexpr int kSquare = 32;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
std::uint64_t Pack(Rgba c) { return std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 | std::uint64_t(c.a) << 24; }
std::uint64_t Pack(const PixelRect& r) {
    return std::uint64_t(std::uint16_t(r.x)) | std::uint64_t(std::uint16_t(r.y)) << 16 |
           std::uint64_t(std::uint16_t(r.w)) << 32 | std::uint64_t(std::uint16_t(r.h)) << 48;
}

// The canvas keeps rectangles in its own types; SDL's at the calls.
SDL_Rect Sdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_FRect Sdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
    const SDL_Rect sa = Sdl(a), sb = Sdl(b);
    SDL_Rect o{};
    const bool any = SDL_IntersectRect(&sa, &sb, &o) == SDL_TRUE;
    out = {o.x, o.y, o.w, o.h};
    return any;
}
bool Overlap(const PixelRect& a, const PixelRect& b) {
    const SDL_Rect sa = Sdl(a), sb = Sdl(b);
    return SDL_HasIntersection(&sa, &sb) == SDL_TRUE;
}
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const SDL_Rect sa = Sdl(a), sb = Sdl(b);
    SDL_Rect o{};
    SDL_UnionRect(&sa, &sb, &o);
    return {o.x, o.y, o.w, o.h};
}

// The whole pixels a float rectangle may touch, with a pixel to spare for filtering.
PixelRect Around(float x, float y, float w, float h) {
    const int x0 = int(std::floor(x)) - 1, y0 = int(std::floor(y)) - 1;
    const int x1 = int(std::ceil(x + w)) + 1, y1 = int(std::ceil(y + h)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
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

void Canvas::SetClip(const std::optional<PixelRect>& clip) {
    clip_ = clip;
    if (!incremental_) {
        const SDL_Rect r = clip ? Sdl(*clip) : SDL_Rect{};
        SDL_RenderSetClipRect(display_.Native(), clip ? &r : nullptr);
    }
}

bool Canvas::SetIncremental(bool on) {
    if (on && !(display_.Headless() && software_ && display_.FramePixels())) return false;
    if (incremental_ && !on) EndFrame();
    incremental_ = on;
    invalidated_ = true;
    commands_.clear();
    if (on) {
        squaresX_ = (display_.Width() + kSquare - 1) / kSquare;
        squaresY_ = (display_.Height() + kSquare - 1) / kSquare;
        const std::size_t squares = std::size_t(squaresX_) * std::size_t(squaresY_);
        squareHash_.assign(squares, 0);
        lastSquareHash_.assign(squares, 0);
        damaged_.assign(squares, 0);
        commands_.reserve(2048);
        dropped_.reserve(2048);
        later_.reserve(kLaterCovers);
        rectangles_.reserve(squares);
    }
    return true;
}

void Canvas::BeginPrepare(std::vector<TexturePtr>& keep) { prepared_ = &keep; }

void Canvas::EndPrepare() { prepared_ = nullptr; }

void Canvas::Submit(Command command) {
    if (prepared_) {
        if (command.pinned) prepared_->push_back(std::move(command.pinned));
        return;
    }
    if (clip_) {
        command.clipped = true;
        command.clip = *clip_;
    }
    if (!incremental_) {
        Run(command);
        return;
    }
    const PixelRect screen{0, 0, display_.Width(), display_.Height()};
    if (command.clipped && !Intersect(command.bounds, command.clip, command.bounds)) return;
    if (!Intersect(command.bounds, screen, command.bounds)) return;
    std::uint64_t h = Mix(std::uint64_t(command.kind), command.texture ? command.texture->Id() : 0);
    h = Mix(h, command.hasSource ? Pack(command.src) : 0);
    for (float f : {command.dst.x, command.dst.y, command.dst.w, command.dst.h, command.degrees}) h = Mix(h, Bits(f));
    h = Mix(h, Pack(command.colour) | std::uint64_t(command.flip) << 32 | std::uint64_t(command.copy) << 40 |
                   std::uint64_t(command.nearest) << 41 | std::uint64_t(command.direct) << 42 |
                   std::uint64_t(command.clipped) << 43 | std::uint64_t(command.transformed) << 44);
    command.hash = Mix(h, command.clipped ? Pack(command.clip) : 0);
    // A large picture never read yet, drawn at its own size (a new draw, so it runs at the
    // frame's end), is read on another thread while the rest of the frame is laid out; the draw
    // waits for it.
    if (command.kind == Kind::Texture && !command.texture->Resident()) command.texture->Prefetch();
    commands_.push_back(std::move(command));
}

void Canvas::Clear(Rgba colour) {
    Command c;
    c.kind = Kind::Clear;
    c.colour = colour;
    c.bounds = {0, 0, display_.Width(), display_.Height()};
    Submit(std::move(c));
}

void Canvas::FillRect(const RectF& rect, Rgba colour) {
    if (colour.a == 0) return;
    Command c;
    c.kind = Kind::Fill;
    c.colour = colour;
    c.dst = {rect.x, rect.y, rect.w, rect.h};
    c.copy = colour.a == 255;
    c.bounds = Around(rect.x, rect.y, rect.w, rect.h);
    Submit(std::move(c));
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
    Command c;
    c.kind = Kind::Texture;
    c.colour = how.tint;
    c.degrees = how.degrees;
    c.flip = flip;
    if (how.source) {
        src = Sdl(*how.source);
        c.hasSource = true;
    }
    const Texture* drawn = &texture;
    bool oneToOne = false;
    if (software_) {
        const int iw = int(std::lround(w)), ih = int(std::lround(h));
        const bool scaled = how.source ? (iw != src.w || ih != src.h) : (iw != texture.Width() || ih != texture.Height());
        TexturePtr copy;
        if (scaled) {
            copy = prepared_ ? resized_.Prepare(texture, how.source, iw, ih)
                             : resized_.Get(texture, how.source, iw, ih, screenStarts_);
        }
        if (copy) {
            drawn = copy.get();
            c.pinned = std::move(copy);
            c.hasSource = false;
        }
        // The software renderer cuts a rectangle down to whole pixels: a picture drawn a fraction
        // short of its size would be resampled, through a temporary as large as itself, every
        // frame. Drawn 1:1, it lands on whole pixels at exactly its size.
        const int shownW = c.hasSource ? src.w : drawn->Width(), shownH = c.hasSource ? src.h : drawn->Height();
        const bool upright = how.degrees == 0 && flip == SDL_FLIP_NONE;
        if (shownW == iw && shownH == ih && upright) {
            oneToOne = true;
            dst = {std::round(dst.x), std::round(dst.y), float(iw), float(ih)};
            c.direct = !(drawn->Opaque() && how.tint.a == 255);
        } else if ((how.degrees == 0 && drawn->Runs()) ||
                   ((!upright || 4 * std::size_t(iw) * std::size_t(ih) <= screenPixels_) && display_.CanBlendDirect(*drawn))) {
            // A sprite that pulses, hops or turns: sampled straight into the frame, rather than
            // through the renderer's temporaries of its whole size (a turned picture's takes
            // the memory of a square around it, made anew every frame). A large picture scaled
            // upright is left to the renderer's scaled copy below, which cuts it to the screen;
            // unless it is held as runs, which the renderer would first make into its pixels.
            c.transformed = true;
        } else if (shownW == iw && shownH == ih) {
            oneToOne = true;
            dst = {std::round(dst.x), std::round(dst.y), float(iw), float(ih)};
        } else if (upright) {
            // Scaled (a size that changes), the software renderer first scales the picture into
            // a temporary as large as the draw when it crosses the screen's edge, or when it is
            // blended with linear filtering. Only the part on screen is drawn; and a picture of
            // half the screen or more drawn near its size (an overlay pressed) samples nearest
            // for those few frames, which at that scale looks the same.
            if (!c.hasSource) src = {0, 0, drawn->Width(), drawn->Height()};
            c.hasSource = true;
            const float sx = float(iw) / float(shownW), sy = float(ih) / float(shownH);
            const bool nearOneToOne = sx > 0.8f && sx < 1.25f && sy > 0.8f && sy < 1.25f;
            c.nearest = nearOneToOne && 2 * std::size_t(iw) * std::size_t(ih) >= screenPixels_;
            if (!ClipToScreen(src, dst, float(display_.Width()), float(display_.Height()))) return;
        }
    }
    c.texture = drawn;
    c.src = {src.x, src.y, src.w, src.h};
    c.dst = {dst.x, dst.y, dst.w, dst.h};
    // An opaque picture drawn whole and upright is a straight copy, much cheaper than a blend.
    c.copy = drawn->Opaque() && how.tint.a == 255 && how.degrees == 0;
    c.exact = c.transformed || (oneToOne && how.degrees == 0 && flip == SDL_FLIP_NONE);
    if (how.degrees == 0) {
        c.bounds = Around(dst.x, dst.y, dst.w, dst.h);
    } else {
        // A turned picture reaches the circle through its corners, or only as far as its ink.
        float radius = 0.5f * std::hypot(dst.w, dst.h);
        if (const float ink = drawn->InkRadius(); ink >= 0 && drawn->Width() > 0 && drawn->Height() > 0) {
            const float scale = std::max(dst.w / float(drawn->Width()), dst.h / float(drawn->Height()));
            radius = std::min(radius, ink * scale + 1);
        }
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        c.bounds = Around(cx - radius, cy - radius, 2 * radius, 2 * radius);
    }
    Submit(std::move(c));
}

int Canvas::DigitPairGap(const Font& font, int points, TTF_Font* face, char a, char b) {
    DigitPairs* table = nullptr;
    DigitPairs* oldest = &digitPairs_[0];
    for (DigitPairs& t : digitPairs_) {
        if (t.font == font.Id() && t.points == points) table = &t;
        if (t.used < oldest->used) oldest = &t;
    }
    if (!table) {
        table = oldest;
        table->font = font.Id();
        table->points = points;
        table->gap.fill(kUnmeasured);
    }
    table->used = ++digitPairUses_;
    std::int8_t& gap = table->gap[kRunAlphabet.find(a) * kRunCharacters + kRunAlphabet.find(b)];
    if (gap == kUnmeasured) {
        const char pair[3] = {a, b, 0}, second[2] = {b, 0};
        int pairWidth = 0, secondWidth = 0, height = 0, advance = 0, unused = 0;
        if (TTF_SizeUTF8(face, pair, &pairWidth, &height) != 0 || TTF_SizeUTF8(face, second, &secondWidth, &height) != 0 ||
            TTF_GlyphMetrics32(face, Uint32(a), &unused, &unused, &unused, &unused, &advance) != 0) {
            return kUnmeasured;
        }
        gap = std::int8_t(std::clamp(advance + secondWidth - pairWidth, -100, 100));
    }
    return gap;
}

bool Canvas::LayOutDigits(const Font& font, int points, std::string_view text, const TextStyle& style) {
    digits_.count = 0;
    if (text.size() < 2 || text.size() > kMaxDigits || style.wrapWidth > 0) return false;
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return kRunAlphabet.find(ch) != std::string_view::npos; })) {
        return false;
    }
    TTF_Font* face = font.AtSize(points);
    if (!face) return false;
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Uint32 ch = Uint32(text[i]);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
        if (minx < 0 || maxx > advance) return false;
        if (i > 0) {
            const int gap = DigitPairGap(font, points, face, text[i - 1], text[i]);
            if (gap == kUnmeasured) return false;
            pen -= gap;
        }
        TexturePtr glyph = text_.Get(font, points, text.substr(i, 1), 0, TextAlign::Left);
        if (!glyph || glyph->Width() != advance || (i > 0 && glyph->Height() != digits_.height)) return false;
        digits_.height = glyph->Height();
        digits_.glyphs[i] = std::move(glyph);
        digits_.pens[i] = pen;
        pen += advance;
    }
    digits_.count = text.size();
    digits_.width = pen;
    return true;
}

void Canvas::DrawText(const Font& font, int points, std::string_view text, PointF anchor, const TextStyle& style) {
    if (LayOutDigits(font, points, text, style)) {
        if (style.colour.a == 0) return;
        float left = anchor.x;
        if (style.align == TextAlign::Centre) left -= float(digits_.width) / 2;
        if (style.align == TextAlign::Right) left -= float(digits_.width);
        left = std::round(left);
        for (std::size_t i = 0; i < digits_.count; ++i) {
            Command c;
            c.kind = Kind::Text;
            c.colour = style.colour;
            const TexturePtr& glyph = digits_.glyphs[i];
            c.dst = {left + float(digits_.pens[i]), std::round(anchor.y), float(glyph->Width()), float(glyph->Height())};
            c.bounds = Around(c.dst.x, c.dst.y, c.dst.w, c.dst.h);
            c.direct = software_;
            c.texture = glyph.get();
            c.pinned = glyph;
            Submit(std::move(c));
        }
        return;
    }
    TexturePtr texture = text_.Get(font, points, text, style.wrapWidth, style.align);
    if (!texture || style.colour.a == 0) return;
    const auto w = float(texture->Width()), h = float(texture->Height());
    float left = anchor.x;
    if (style.align == TextAlign::Centre) left -= w / 2;
    if (style.align == TextAlign::Right) left -= w;
    Command c;
    c.kind = Kind::Text;
    c.colour = style.colour;
    // Whole pixels keep glyph edges sharp.
    c.dst = {std::round(left), std::round(anchor.y), w, h};
    c.bounds = Around(c.dst.x, c.dst.y, w, h);
    c.direct = software_;
    c.texture = texture.get();
    c.pinned = std::move(texture);
    Submit(std::move(c));
}

SizeF Canvas::MeasureText(const Font& font, int points, std::string_view text, const TextStyle& style) {
    if (LayOutDigits(font, points, text, style)) return {float(digits_.width), float(digits_.height)};
    const TexturePtr texture = text_.Get(font, points, text, style.wrapWidth, style.align);
    if (!texture) return {};
    return {float(texture->Width()), float(texture->Height())};
}

void Canvas::Run(const Command& c) {
    SDL_Renderer* r = display_.Native();
    switch (c.kind) {
        case Kind::Clear:
            SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            if (incremental_) {
                // A clear ignores the clip; a fill of the screen that replaces keeps to it.
                const SDL_Rect all{0, 0, display_.Width(), display_.Height()};  // whole screen
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(r, &all);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderClear(r);
            }
            break;
        case Kind::Fill:
            SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            // An opaque fill is a plain store, far cheaper than a blend that changes nothing.
            if (c.copy) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            {
                const SDL_FRect area = Sdl(c.dst);
                SDL_RenderFillRectF(r, &area);
            }
            if (c.copy) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            break;
        case Kind::Texture: RunTexture(c); break;
        case Kind::Text:
            if (c.direct && display_.BlendDirect(*c.texture, nullptr, int(c.dst.x), int(c.dst.y), c.colour)) break;
            if (SDL_Texture* native = c.texture->Native()) {
                Tint(native, c.colour);
                const SDL_FRect area = Sdl(c.dst);
                SDL_RenderCopyF(r, native, nullptr, &area);
            }
            break;
    }
}

void Canvas::RunTexture(const Command& c) {
    const SDL_Rect src = Sdl(c.src);
    const SDL_FRect dst = Sdl(c.dst);
    const SDL_Rect* srcPtr = c.hasSource ? &src : nullptr;
    if (c.direct && display_.BlendDirect(*c.texture, c.hasSource ? &c.src : nullptr, int(dst.x), int(dst.y), c.colour)) {
        return;
    }
    if (c.copy && software_ && c.degrees == 0 && c.flip == SDL_FLIP_NONE && c.colour == Rgba{}) {
        // A backdrop at its shown size: copied row by row, as the renderer's copy would land it.
        const int w = c.hasSource ? c.src.w : c.texture->Width(), h = c.hasSource ? c.src.h : c.texture->Height();
        if (dst.w == float(w) && dst.h == float(h) && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) &&
            display_.CopyDirect(*c.texture, c.hasSource ? &c.src : nullptr, int(dst.x), int(dst.y))) {
            return;
        }
    }
    if (c.transformed &&
        display_.BlendTransformed(*c.texture, c.hasSource ? &c.src : nullptr, c.dst, c.degrees, c.flip, c.colour)) {
        return;
    }
    SDL_Texture* native = c.texture->Native();
    if (!native) return;
    Tint(native, c.colour);
    SDL_SetTextureBlendMode(native, c.copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The plain copy is the software renderer's fast path; rotation and mirroring need the other.
    if (c.nearest) SDL_SetTextureScaleMode(native, SDL_ScaleModeNearest);
    if (c.degrees == 0 && c.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(display_.Native(), native, srcPtr, &dst);
    } else {
        SDL_RenderCopyExF(display_.Native(), native, srcPtr, &dst, c.degrees, nullptr, SDL_RendererFlip(c.flip));
    }
    if (c.nearest) {
        SDL_RenderFlush(display_.Native());  // the queued copy reads the mode when it runs
        SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    }
}

// Every command that reaches `area` (the whole screen when null), cut to it.
void Canvas::RunFrame(const PixelRect* area, const std::vector<Command>& commands) {
    SDL_Renderer* r = display_.Native();
    const PixelRect all = area ? *area : PixelRect{0, 0, display_.Width(), display_.Height()};
    const bool cutByCovers = &commands == &commands_;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (!Overlap(all, c.bounds)) continue;
        PixelRect cut = all;
        if (c.clipped && !Intersect(cut, c.clip, cut)) continue;
        // What a later opaque draw covers would be drawn over anyway: a draw that lands the same
        // when cut is drawn only in the pieces left showing.
        if (cutByCovers && c.exact && !later_.empty()) {
            if (!Intersect(cut, c.bounds, cut)) continue;
            Pieces pieces{};
            const std::size_t count = CutByLaterCovers(i, cut, pieces);
            if (count == kHidden) continue;
            if (count > 0) {
                for (std::size_t k = 0; k < count; ++k) {
                    const SDL_Rect piece = Sdl(pieces[k]);
                    SDL_RenderSetClipRect(r, &piece);
                    Run(c);
                }
                continue;
            }
        }
        const SDL_Rect clip = Sdl(cut);
        SDL_RenderSetClipRect(r, &clip);
        Run(c);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void Canvas::FindDamage() {
    std::fill(squareHash_.begin(), squareHash_.end(), 0);
    const auto squaresOf = [this](const PixelRect& b, auto each) {
        const int x0 = std::max(0, b.x / kSquare), y0 = std::max(0, b.y / kSquare);
        const int x1 = std::min(squaresX_ - 1, (b.x + b.w - 1) / kSquare);
        const int y1 = std::min(squaresY_ - 1, (b.y + b.h - 1) / kSquare);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) each(std::size_t(y) * std::size_t(squaresX_) + std::size_t(x));
        }
    };
    for (const Command& c : commands_) {
        squaresOf(c.bounds, [&](std::size_t i) { squareHash_[i] = Mix(squareHash_[i], c.hash); });
    }
    for (std::size_t i = 0; i < squareHash_.size(); ++i) {
        damaged_[i] = invalidated_ || squareHash_[i] != lastSquareHash_[i];
    }
    // A draw that would land differently when cut is drawn whole: all of its squares, once any is.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Command& c : commands_) {
            if (c.exact) continue;
            bool touched = false, whole = true;
            squaresOf(c.bounds, [&](std::size_t i) {
                touched = touched || damaged_[i];
                whole = whole && damaged_[i];
            });
            if (!touched || whole) continue;
            squaresOf(c.bounds, [&](std::size_t i) { damaged_[i] = 1; });
            grew = true;
        }
    }
    std::swap(squareHash_, lastSquareHash_);
}

void Canvas::DamageToRectangles() {
    rectangles_.clear();
    const int width = display_.Width(), height = display_.Height();
    // Runs of damaged squares along each row of squares; a run just under a rectangle of the
    // same columns lengthens it. The rectangles never overlap.
    for (int y = 0; y < squaresY_; ++y) {
        const std::uint8_t* row = damaged_.data() + std::size_t(y) * std::size_t(squaresX_);
        for (int x = 0; x < squaresX_;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < squaresX_ && row[end]) ++end;
            const PixelRect run{x * kSquare, y * kSquare, std::min(end * kSquare, width) - x * kSquare,
                               std::min((y + 1) * kSquare, height) - y * kSquare};
            const auto above = std::find_if(rectangles_.begin(), rectangles_.end(), [&](const PixelRect& r) {
                return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
            });
            if (above != rectangles_.end()) {
                above->h += run.h;
            } else {
                rectangles_.push_back(run);
            }
            x = end;
        }
    }
    // A draw that is drawn whole must not be cut by a rectangle's edge either: the rectangles it
    // reaches become one, and so does every rectangle that one then overlaps.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Command& c : commands_) {
            if (c.exact) continue;
            int reached = 0;
            bool held = false;
            for (const PixelRect& r : rectangles_) {
                if (!Overlap(r, c.bounds)) continue;
                ++reached;
                PixelRect both{};
                Intersect(r, c.bounds, both);
                held = both.x == c.bounds.x && both.y == c.bounds.y && both.w == c.bounds.w && both.h == c.bounds.h;
            }
            if (reached == 0 || (reached == 1 && held)) continue;
            PixelRect joined = c.bounds;
            for (bool folded = true; folded;) {
                folded = false;
                for (std::size_t i = 0; i < rectangles_.size(); ++i) {
                    if (!Overlap(rectangles_[i], joined)) continue;
                    joined = Union(rectangles_[i], joined);
                    rectangles_.erase(rectangles_.begin() + std::ptrdiff_t(i));
                    folded = true;
                    break;
                }
            }
            rectangles_.push_back(joined);
            changed = true;
            break;  // start over with the changed rectangles
        }
    }
}

PixelRect Canvas::Covered(const Command& c) const {
    const PixelRect screen{0, 0, display_.Width(), display_.Height()};
    PixelRect inner{};
    if (c.kind == Kind::Clear) {
        inner = screen;
    } else if (c.copy && (c.kind == Kind::Fill || (c.kind == Kind::Texture && c.flip == 0))) {
        // Whole pixels inside the rectangle; a picture sampled by the canvas itself may blend
        // its outermost pixels, so one more is left out.
        const int spare = c.transformed ? 1 : 0;
        const int x0 = int(std::ceil(c.dst.x)) + spare, y0 = int(std::ceil(c.dst.y)) + spare;
        const int x1 = int(std::floor(c.dst.x + c.dst.w)) - spare, y1 = int(std::floor(c.dst.y + c.dst.h)) - spare;
        if (x1 <= x0 || y1 <= y0) return {};
        inner = {x0, y0, x1 - x0, y1 - y0};
    } else if (c.kind == Kind::Texture && c.degrees == 0 && c.flip == 0 && c.colour.a == 255 && !c.hasSource &&
               c.texture->OpaqueCore().w > 0) {
        // The opaque body of a picture with soft or rounded edges (a panel), blended: its
        // pixels land as they are there, whatever the tint's colour.
        const PixelRect& core = c.texture->OpaqueCore();
        const float sx = c.dst.w / float(c.texture->Width()), sy = c.dst.h / float(c.texture->Height());
        const int x0 = int(std::ceil(c.dst.x + float(core.x) * sx)) + 1;
        const int y0 = int(std::ceil(c.dst.y + float(core.y) * sy)) + 1;
        const int x1 = int(std::floor(c.dst.x + float(core.x + core.w) * sx)) - 1;
        const int y1 = int(std::floor(c.dst.y + float(core.y + core.h) * sy)) - 1;
        if (x1 <= x0 || y1 <= y0) return {};
        inner = {x0, y0, x1 - x0, y1 - y0};
    } else {
        return {};
    }
    if (c.clipped && !Intersect(inner, c.clip, inner)) return {};
    if (!Intersect(inner, screen, inner)) return {};
    return inner;
}

void Canvas::DropHidden() {
    // The largest few covers met so far, walking from the last command back.
    constexpr std::size_t kCovers = 4;
    std::array<PixelRect, kCovers> covers{};
    std::size_t count = 0;
    const auto inside = [](const PixelRect& a, const PixelRect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    const std::size_t large = screenPixels_ / 16;
    std::size_t hidden = 0;
    std::vector<std::uint8_t>& drop = dropped_;
    drop.assign(commands_.size(), 0);
    later_.clear();
    for (std::size_t i = commands_.size(); i-- > 0;) {
        const Command& c = commands_[i];
        if (std::any_of(covers.begin(), covers.begin() + std::ptrdiff_t(count),
                        [&](const PixelRect& r) { return inside(c.bounds, r); })) {
            drop[i] = 1;
            ++hidden;
            continue;
        }
        const PixelRect cover = Covered(c);
        if (std::size_t(cover.w) * std::size_t(cover.h) < large) continue;
        if (later_.size() < later_.capacity()) later_.push_back({i, cover});
        if (count < kCovers) {
            covers[count++] = cover;
        } else {
            auto smallest = std::min_element(covers.begin(), covers.end(), [](const PixelRect& a, const PixelRect& b) {
                return std::size_t(a.w) * std::size_t(a.h) < std::size_t(b.w) * std::size_t(b.h);
            });
            if (std::size_t(smallest->w) * std::size_t(smallest->h) < std::size_t(cover.w) * std::size_t(cover.h)) {
                *smallest = cover;
            }
        }
    }
    if (hidden == 0) return;
    // The covers keep pointing at their commands once the hidden ones are gone.
    std::size_t to = 0;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (drop[i]) continue;
        for (Cover& cover : later_) {
            if (cover.command == i) cover.command = to;
        }
        if (to != i) commands_[to] = std::move(commands_[i]);
        ++to;
    }
    commands_.resize(to);
}

std::size_t Canvas::CutByLaterCovers(std::size_t index, const PixelRect& cut, Pieces& pieces) const {
    pieces[0] = cut;
    std::size_t count = 1;
    for (const Cover& later : later_) {
        if (later.command <= index) continue;
        const PixelRect& r = later.cover;
        Pieces next{};
        std::size_t made = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const PixelRect& p = pieces[k];
            PixelRect under{};
            if (!Intersect(p, r, under)) {
                if (made == next.size()) return 0;
                next[made++] = p;
                continue;
            }
            // What the cover leaves of the piece: the bands above and below it, and beside it.
            const PixelRect parts[4] = {
                {p.x, p.y, p.w, under.y - p.y},
                {p.x, under.y + under.h, p.w, p.y + p.h - (under.y + under.h)},
                {p.x, under.y, under.x - p.x, under.h},
                {under.x + under.w, under.y, p.x + p.w - (under.x + under.w), under.h},
            };
            for (const PixelRect& part : parts) {
                if (part.w <= 0 || part.h <= 0) continue;
                if (made == next.size()) return 0;  // too many pieces: drawn uncut
                next[made++] = part;
            }
        }
        pieces = next;
        count = made;
        if (count == 0) return kHidden;
    }
    return count;
}

void Canvas::EndFrame() {
    if (!incremental_) return;
    ++facts_.frames;
    if (verify_) verifyCommands_ = commands_;
    DropHidden();
    FindDamage();
    const bool whole = invalidated_;
    invalidated_ = false;
    DamageToRectangles();
    std::size_t drawnSquares = 0;
    for (std::uint8_t d : damaged_) drawnSquares += d;
    facts_.drawnShare += double(drawnSquares) / double(std::max<std::size_t>(1, damaged_.size()));
    if (whole) ++facts_.whole;
    if (rectangles_.empty()) ++facts_.untouched;
    for (const PixelRect& area : rectangles_) RunFrame(&area, commands_);
    SDL_RenderFlush(display_.Native());
    if (verify_) {
        const Display::FrameView frame = display_.FramePixels();
        const std::size_t count = std::size_t(frame.pitchPixels) * std::size_t(display_.Height());
        verifyPixels_.assign(frame.pixels, frame.pixels + count);
        RunFrame(nullptr, verifyCommands_);
        SDL_RenderFlush(display_.Native());
        long long off = 0;
        for (int y = 0; y < display_.Height(); ++y) {
            const std::uint32_t* a = frame.pixels + std::size_t(y) * std::size_t(frame.pitchPixels);
            const std::uint32_t* b = verifyPixels_.data() + std::size_t(y) * std::size_t(frame.pitchPixels);
            for (int x = 0; x < display_.Width(); ++x) off += a[x] != b[x];
        }
        ++facts_.verified;
        facts_.pixelsOff += off;
        if (off > 0) ++facts_.mismatched;
        // Play on from what the incremental drawing made, so a fault that lasts shows again.
        std::copy(verifyPixels_.begin(), verifyPixels_.end(), frame.pixels);
    }
    commands_.clear();
}

}  // namespace pawpath::sdl

/*
 * Draws the world's sprites for one frame, from back to front. Draw has Collect gather and sort
 * the renderers, then Place turns each into a position, size and angle in screen pixels, and those
 * wholly off screen are skipped. The backmost sprite is also placed ahead of the loop, since the
 * screen needs no clear when that sprite covers it. entries_ holds raw renderer pointers, used
 * only within the Draw that collected them.
 */
#include "platform/render/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/DrawColor.h"
#include "platform/sdl/Texture.h"

namespace pawpath {
namespace {

// Only a starting capacity: the vector grows past it if needed, and clear() keeps what it has
// grown to.
constexpr std::size_t kExpectedRenderers = 1024;

bool OffScreen(const sdl::TextureDraw& draw, int width, int height) {
    // Half the diagonal reaches every corner at any rotation, 25 for a 30 x 40 picture. A picture
    // just outside may still be drawn, but a visible one is never skipped.
    const float radius = 0.5f * std::hypot(draw.size.w, draw.size.h);
    return draw.centre.x + radius < 0 || draw.centre.x - radius > float(width) || draw.centre.y + radius < 0 ||
           draw.centre.y - radius > float(height);
}

// An opaque, untinted, upright picture over the whole screen leaves nothing of the clear to see.
// A backdrop fitted to the screen lands a float's error short of an edge (1079.54 wide on 1080):
// under half a pixel it still covers, as the canvas lands it on whole pixels.
bool CoversScreen(const sdl::Texture& texture, const sdl::TextureDraw& draw, int width, int height) {
    constexpr float kSlack = 0.49f;
    // A negative object scale makes the size negative, which would swap the edges compared below.
    const float halfW = std::abs(draw.size.w) / 2, halfH = std::abs(draw.size.h) / 2;
    return texture.Opaque() && draw.tint == sdl::Rgba{255, 255, 255, 255} && draw.degrees == 0 &&
           draw.centre.x - halfW <= kSlack && draw.centre.x + halfW >= float(width) - kSlack &&
           draw.centre.y - halfH <= kSlack && draw.centre.y + halfH >= float(height) - kSlack;
}

}  // namespace

WorldPass::WorldPass() { entries_.reserve(kExpectedRenderers); }

std::optional<sdl::TextureDraw> WorldPass::Place(const SpriteRenderer& renderer, const Camera& camera, int width,
                                                 int height) {
    const Sprite* sprite = renderer.sprite.get();
    // orthographicSize is a divisor further down, so zero has to stop here.
    if (!sprite || !sprite->texture || height <= 0 || camera.orthographicSize <= 0) return std::nullopt;
    // Draw's static_casts to sdl::Texture rely on this check: they run only after Place has
    // returned a value.
    const auto* texture = dynamic_cast<const sdl::Texture*>(sprite->texture.get());
    if (!texture) return std::nullopt;

    const Transform& t = renderer.GetTransform();
    const Vec3 scale = t.LossyScale();
    const float degrees = t.RotationZ();
    const Vec2 units = sprite->SizeInUnits();
    // From the pivot to the picture's centre, in the object's space; a flip mirrors the picture
    // about its pivot.
    Vec3 toCentre{(0.5f - sprite->pivot.x) * units.x, (0.5f - sprite->pivot.y) * units.y, 0};
    if (renderer.flipX) toCentre.x = -toCentre.x;
    if (renderer.flipY) toCentre.y = -toCentre.y;
    // Scale comes before rotation, and both before the move to the object's position. With pivot
    // (0, 0), a 2 x 1 unit sprite has its centre at (1, 0.5); scale 2 makes that (2, 1), and a
    // quarter turn counter-clockwise (-1, 2).
    const Vec3 centre = t.Position() + RotateZ(Scale(toCentre, scale), degrees);

    // orthographicSize is half the visible height in units: at 5, a screen 1334 pixels high shows
    // 10 units at 133.4 pixels each. Width plays no part, so a wider screen shows more of the
    // world at the same scale.
    const float pixelsPerUnit = float(height) / (2 * camera.orthographicSize);
    sdl::TextureDraw draw;
    const Vec2 at = camera.WorldToScreenPoint(centre, width, height);
    draw.centre = {at.x, at.y};
    draw.size = {units.x * scale.x * pixelsPerUnit, units.y * scale.y * pixelsPerUnit};
    draw.degrees = -degrees;  // the canvas turns clockwise, the engine counter-clockwise
    draw.tint = ToRgba(renderer.color);
    draw.flip = sdl::Flip(int(renderer.flipX ? sdl::Flip::Horizontal : sdl::Flip::None) |
                          int(renderer.flipY ? sdl::Flip::Vertical : sdl::Flip::None));
    const bool whole = sprite->textureX == 0 && sprite->textureY == 0 && sprite->width == texture->Width() &&
                       sprite->height == texture->Height();
    // Needed when the sprite is one part of a larger texture; otherwise `source` keeps its
    // default.
    if (!whole) draw.source = sdl::PixelRect{sprite->textureX, sprite->textureY, sprite->width, sprite->height};
    return draw;
}

void WorldPass::Collect() {
    entries_.clear();
    int sequence = 0;
    Engine::Current().ForEachComponent([&](Component& c) {
        auto* renderer = dynamic_cast<const SpriteRenderer*>(&c);
        if (!renderer || !renderer->sprite || !renderer->IsActiveAndEnabled()) return;
        entries_.push_back({renderer->sortingOrder, sequence++, renderer});
    });
    // std::sort may reorder equal elements, so `sequence` settles ties; without it, overlapping
    // sprites of one order could change places between frames.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

void WorldPass::Draw(sdl::Canvas& canvas, int width, int height) {
    drawn_ = 0;
    const Camera* camera = Camera::Main();
    if (camera) Collect();
    // Only the first sorted entry is tested, so a covering picture with others behind it does not
    // save the clear.
    const auto* first = camera && !entries_.empty() ? entries_.front().renderer : nullptr;
    const auto backdrop = first ? Place(*first, *camera, width, height) : std::nullopt;
    const bool covered =
        backdrop && CoversScreen(static_cast<const sdl::Texture&>(*first->sprite->texture), *backdrop, width, height);
    cleared_ = !covered;
    if (!covered) canvas.Clear(camera ? ToRgba(camera->backgroundColor) : sdl::Rgba{0, 0, 0, 255});
    // Collect has not run without a camera, so entries_ may still hold an earlier frame's
    // pointers, which must not be followed.
    if (!camera) return;
    for (const Entry& entry : entries_) {
        const auto draw = Place(*entry.renderer, *camera, width, height);
        if (!draw || OffScreen(*draw, width, height)) continue;
        canvas.DrawTexture(static_cast<const sdl::Texture&>(*entry.renderer->sprite->texture), *draw);
        ++drawn_;
    }
}

}  // namespace pawpath

#include "platform/sdl/ResizeCache.h"

#include "platform/sdl/Display.h"

namespace pawpath::sdl {
namespace {

// Sizes of one picture kept at once: a pulse's steps, a sprite shown at a few sizes.
constexpr int kCopiesPerPicture = 16;

}  // namespace

std::size_t ResizeCache::Hash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.texture);
    for (int part : {k.region.x, k.region.y, k.region.w, k.region.h, k.width, k.height}) {
        h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

ResizeCache::ResizeCache(Display& display, std::size_t capacity, std::size_t budget)
    : display_(display), cache_(capacity, budget) {}

void ResizeCache::DropIdle(std::uint64_t frame) {
    if (frame < lastSweep_ + kSweepFrames) return;
    lastSweep_ = frame;
    // Copies of tween steps, of screens left behind and of textures that are gone.
    if (frame > kIdleFrames) {
        const std::uint64_t before = frame - kIdleFrames;
        cache_.DropIf([&](const Key&, const Copy& c, std::uint64_t used) { return used < before && !Held(c); });
    }
    cache_.FitBudget(frame);
}

bool ResizeCache::SteadySize(const Key& key) {
    // Frame 0 marks a free way; frames count from 1 here so a size seen is never taken for one.
    const std::uint64_t now = display_.Frame() + 1;
    Seen* set = &seenOnce_[(Hash{}(key) % kSets) * kWays];
    Seen* oldest = set;
    for (Seen* s = set; s != set + kWays; ++s) {
        if (s->key == key) {
            // A break of a frame or more starts the count again: a tween that passes the same
            // size some frames later (a hop going up and coming down) is still moving.
            if (s->frame + 1 < now) s->since = now;
            s->frame = now;
            if (now - s->since + 1 < kSteadyFrames) return false;
            *s = {};
            return true;
        }
        if (s->frame < oldest->frame) oldest = s;
    }
    *oldest = {key, now, now};
    return false;
}

TexturePtr ResizeCache::LargestCopy(const Key& key, std::uint64_t frame) {
    std::optional<Key> largest;
    int width = 0;
    cache_.ForEachValue([&](const Key& k, const Copy& c) {
        if (k.texture == key.texture && k.region == key.region && c.texture && c.texture->Width() > width) {
            largest = k;
            width = c.texture->Width();
        }
    });
    // Found again, so that it counts as drawn in this frame.
    const Copy* copy = largest ? cache_.Find(*largest, frame) : nullptr;
    return copy ? copy->texture : nullptr;
}

TexturePtr ResizeCache::Get(const Texture& texture, const std::optional<PixelRect>& region, int width, int height,
                            bool early) {
    const std::uint64_t frame = display_.Frame();
    DropIdle(frame);
    Key key{texture.Id(), region.value_or(PixelRect{-1, -1, -1, -1}), width, height};
    if (auto* hit = cache_.Find(key, frame)) {
        if (hit->early) {
            if (!SteadySize(key)) return nullptr;
            hit->early = false;
        }
        return hit->texture;
    }
    const PixelRect* part = region ? &*region : nullptr;
    // A small picture let go unused is read again before it is copied, so that its copies are
    // made from its pixels, as those of a picture never let go are.
    if (!texture.Resident() && texture.HasSource() && texture.Bytes() < kLargePicture) texture.Native();
    if (std::size_t(width) * std::size_t(height) * 4 >= kLargePicture) {
        // Room first: large copies not drawn this frame or the last go before another is made.
        cache_.DropIf([&](const Key&, const Copy& c, std::uint64_t used) {
            return used + 1 < frame && c.texture && c.texture->Bytes() >= kLargePicture && !Held(c);
        });
    }
    TexturePtr copy;
    bool steady = true;
    if (texture.Resident() || !texture.HasSource()) {
        steady = SteadySize(key);
        if (!steady && !early) return nullptr;
        copy = display_.ResizedCopy(texture, part, width, height);
    } else if (const TexturePtr standIn = LargestCopy(key, frame)) {
        // A picture not in memory, already shown at another size: a size that changes (a press,
        // a tween) is drawn from that copy rather than reading the file every frame; a size that
        // stays gets a copy of its own, made from that one when it is no larger.
        if (!SteadySize(key)) return standIn;
        const bool shrinks = width <= standIn->Width() && height <= standIn->Height();
        copy = shrinks ? display_.ResizedCopy(*standIn, nullptr, width, height)
                       : display_.ResizedCopy(texture, part, width, height);
    } else {
        // Its first size: read from the file, so it is held only at this size; a large one on
        // another thread while the frame is laid out.
        copy = display_.ResizedCopyAhead(texture, part, width, height);
    }
    // A crop that moves on (a draining bar, cropped anew every few frames) is not drawn again:
    // copies of the picture's other regions that were not drawn in this frame or the last go.
    // The pieces of a picture drawn in parts (nine slices) are all drawn every frame, and stay.
    if (region) {
        cache_.DropIf([&](const Key& k, const Copy&, std::uint64_t used) {
            return k.texture == key.texture && k.region != key.region && k.region != Key{}.region && used + 1 < frame;
        });
    }
    // Sprites that pulse come back to the same sizes over and over, so small copies stay; but no
    // picture keeps more than a few sizes.
    int copiesOfThis = 0;
    cache_.ForEachValue([&](const Key& k, const Copy&) { copiesOfThis += k.texture == key.texture ? 1 : 0; });
    if (copiesOfThis >= kCopiesPerPicture) {
        cache_.DropOldestIf([&](const Key& k, const Copy& c, std::uint64_t used) {
            return k.texture == key.texture && used + 1 < frame && !Held(c);
        });
    }
    const std::size_t bytes = copy ? copy->Bytes() : 0;
    const bool handedOut = steady || !copy;
    TexturePtr made = cache_.Insert(key, Copy{std::move(copy), !handedOut}, bytes, frame).texture;
    return handedOut ? made : nullptr;
}

TexturePtr ResizeCache::Prepare(const Texture& texture, const std::optional<PixelRect>& region, int width, int height) {
    if (!texture.Resident() && texture.HasSource()) return Get(texture, region, width, height);
    const std::uint64_t frame = display_.Frame();
    const Key key{texture.Id(), region.value_or(PixelRect{-1, -1, -1, -1}), width, height};
    if (auto* hit = cache_.Find(key, frame)) return hit->texture;
    TexturePtr copy = display_.ResizedCopy(texture, region ? &*region : nullptr, width, height);
    if (!copy) return nullptr;
    const std::size_t bytes = copy->Bytes();
    return cache_.Insert(key, Copy{std::move(copy), true}, bytes, frame).texture;
}

}  // namespace pawpath::sdl

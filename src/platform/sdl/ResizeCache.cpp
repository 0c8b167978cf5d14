#include "platform/sdl/ResizeCache.h"

#include "platform/sdl/Display.h"

namespace pawpath::sdl {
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
    if (frame > kIdleFrames) cache_.DropUsedBefore(frame - kIdleFrames);
}

const Texture* ResizeCache::Get(const Texture& texture, const std::optional<PixelRect>& region, int width,
                                int height) {
    const std::uint64_t frame = display_.Frame();
    DropIdle(frame);
    Key key{texture.Id(), region.value_or(PixelRect{-1, -1, -1, -1}), width, height};
    if (auto* hit = cache_.Find(key, frame)) return hit->texture.get();
    // A picture without pixels in memory is read at this size at once, unless it is already
    // drawn at other sizes (likely a tween: reading the file every frame would be slow).
    const bool fromFile = !texture.Resident() && texture.HasSource() &&
                          !cache_.AnyValue([&](const Copy& c) { return c.source == texture.Id(); });
    if (!fromFile) {
        Key& seen = seenOnce_[Hash{}(key) % seenOnce_.size()];
        if (!(seen == key)) {
            seen = key;
            return nullptr;
        }
        seen = {};
    }
    TexturePtr copy = display_.ResizedCopy(texture, region ? &*region : nullptr, width, height);
    const std::size_t bytes = copy ? copy->Bytes() : 0;
    return cache_.Insert(key, Copy{std::move(copy), texture.Id()}, bytes, frame).texture.get();
}

}  // namespace pawpath::sdl

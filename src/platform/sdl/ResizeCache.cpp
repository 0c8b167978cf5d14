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

ResizeCache::ResizeCache(Display& display, std::size_t capacity) : display_(display), cache_(capacity) {}

const Texture* ResizeCache::Get(const Texture& texture, const std::optional<PixelRect>& region, int width,
                                int height) {
    Key key{texture.Id(), region.value_or(PixelRect{-1, -1, -1, -1}), width, height};
    if (auto* hit = cache_.Find(key)) return hit->get();
    Key& seen = seenOnce_[Hash{}(key) % seenOnce_.size()];
    if (!(seen == key)) {
        seen = key;
        return nullptr;
    }
    seen = {};
    TexturePtr copy = display_.ResizedCopy(texture, region ? &*region : nullptr, width, height);
    return cache_.Insert(key, std::move(copy)).get();
}

}  // namespace pawpath::sdl

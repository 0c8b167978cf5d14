#pragma once
// The software renderer resamples a scaled sprite on every draw (and allocates while doing so).
// Sprites mostly keep their size from frame to frame, so a texture drawn at the same size two
// frames running gets a copy resampled to that size once, drawn 1:1 from then on. A size that
// changes every frame (a scale tween) never gets a copy and is drawn scaled as before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/Texture.h"

namespace pawpath::sdl {

class Display;

class ResizeCache {
public:
    ResizeCache(Display& display, std::size_t capacity);

    // The copy of the region at width x height, or null when it should be drawn scaled.
    const Texture* Get(const Texture& texture, const std::optional<PixelRect>& region, int width, int height);

    std::size_t Size() const { return cache_.Size(); }

private:
    struct Key {
        std::uint64_t texture = 0;
        PixelRect region{-1, -1, -1, -1};
        int width = 0;
        int height = 0;
        friend bool operator==(const Key& a, const Key& b) {
            return a.texture == b.texture && a.region.x == b.region.x && a.region.y == b.region.y &&
                   a.region.w == b.region.w && a.region.h == b.region.h && a.width == b.width && a.height == b.height;
        }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };

    Display& display_;
    LruCache<Key, TexturePtr, Hash, std::equal_to<>> cache_;
    std::array<Key, 64> seenOnce_{};  // sizes asked for once, by hash slot
};

}  // namespace pawpath::sdl

#pragma once
// The software renderer resamples a scaled sprite on every draw (and allocates while doing so).
// Sprites mostly keep their size from frame to frame, so a texture drawn at the same size
// kSteadyFrames frames running gets a copy resampled to that size once, drawn 1:1 from then on.
// A size that changes (a scale tween, even a slow one that holds each size a frame or two) gets
// no copy and is drawn scaled as before.
//
// A picture whose pixels are not in memory (see Texture) gets its first copy at once, straight
// from its file: a background is then held once, at the size it is shown. Copies are kept
// within a budget of bytes, and those not drawn for a while are let go, unless something else
// still holds them (a screen prepared ahead, see Canvas::BeginPrepare).
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/Texture.h"

namespace pawpath::sdl {

class Display;

class ResizeCache {
public:
    // Frames running a size is drawn before it gets its copy.
    static constexpr std::uint64_t kSteadyFrames = 4;

    // At most `capacity` copies and `budget` bytes of them, beyond which only the copies drawn in
    // the current frame are kept.
    ResizeCache(Display& display, std::size_t capacity,
                std::size_t budget = std::numeric_limits<std::size_t>::max());

    // The copy of the region at width x height, or null when it should be drawn scaled. For a
    // picture not in memory, it may be a copy at another size (to be drawn scaled). With
    // `early`, a size asked for the first time gets its copy now, handed out once the size has
    // stayed (a new screen's first frame: the work, and its allocations, come with the screen's).
    TexturePtr Get(const Texture& texture, const std::optional<PixelRect>& region, int width, int height,
                   bool early = false);
    // The copy at width x height made now, ahead of its draws (a screen built hidden), or what
    // Get gives for a picture not in memory. Get hands a copy made so out only once its size has
    // been asked for kSteadyFrames frames running, as it would have made it then.
    TexturePtr Prepare(const Texture& texture, const std::optional<PixelRect>& region, int width, int height);

    std::size_t Size() const { return cache_.Size(); }
    std::size_t Bytes() const { return cache_.Cost(); }

private:
    struct Key {
        std::uint64_t texture = 0;
        PixelRect region{-1, -1, -1, -1};
        int width = 0;
        int height = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Copy {
        TexturePtr texture;
        bool early = false;  // made by Prepare, not yet handed out by Get
    };
    // Something besides the cache holds the copy (a prepared screen): it stays while held.
    static bool Held(const Copy& copy) { return copy.texture && copy.texture.use_count() > 1; }
    struct Pinned {
        bool operator()(const Copy& copy) const { return Held(copy); }
    };

    void DropIdle(std::uint64_t frame);
    // Whether the key was asked for in each of the last kSteadyFrames frames: a size that stays.
    bool SteadySize(const Key& key);
    // The widest copy of the same texture and region, at any size; a use in `frame`.
    TexturePtr LargestCopy(const Key& key, std::uint64_t frame);

    Display& display_;
    LruCache<Key, Copy, Hash, std::equal_to<>, Pinned> cache_;
    // Sizes asked for once, in sets of kWays by hash; a set forgets its least recently asked
    // size first, so a few sizes drawn every frame never push each other out.
    static constexpr std::size_t kSets = 64;
    static constexpr std::size_t kWays = 8;
    struct Seen {
        Key key;
        std::uint64_t frame = 0;  // last asked for
        std::uint64_t since = 0;  // asked for in every frame from this one to `frame`
    };
    std::array<Seen, kSets * kWays> seenOnce_{};
    std::uint64_t lastSweep_ = 0;
};

}  // namespace pawpath::sdl

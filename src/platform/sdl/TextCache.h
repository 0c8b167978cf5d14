#pragma once
// Rendered text, keyed by (font, size, wrap width, alignment, text). Text is rasterised white and
// tinted when drawn, so one entry serves every colour of the same words. Kept within a budget of
// bytes (a counting score makes a new text every frame), and texts not drawn for a while go,
// unless something else still holds them (a screen prepared ahead, see Canvas::BeginPrepare).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/Texture.h"

namespace pawpath::sdl {

class Display;

class TextCache {
public:
    TextCache(Display& display, std::size_t capacity, std::size_t budget = std::numeric_limits<std::size_t>::max());

    // The texture of the text, rendered on a miss; null for empty text or when rendering fails
    // (logged once per text).
    TexturePtr Get(const Font& font, int points, std::string_view text, int wrapWidth, TextAlign align);

    std::size_t Renders() const { return renders_; }
    std::size_t Size() const { return cache_.Size(); }
    std::size_t Bytes() const { return cache_.Cost(); }

private:
    struct KeyView {
        std::uint64_t font;
        int points;
        int wrap;
        TextAlign align;
        std::string_view text;
    };
    struct Key {
        std::uint64_t font;
        int points;
        int wrap;
        TextAlign align;
        std::string text;
        operator KeyView() const { return {font, points, wrap, align, text}; }
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView(k)); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView View(const KeyView& k) { return k; }
        static KeyView View(const Key& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a), y = View(b);
            return x.font == y.font && x.points == y.points && x.wrap == y.wrap && x.align == y.align &&
                   x.text == y.text;
        }
    };

    // A text something else holds (a prepared screen's) stays.
    struct Held {
        bool operator()(const TexturePtr& t) const { return t && t.use_count() > 1; }
    };

    Display& display_;
    LruCache<Key, TexturePtr, Hash, Equal, Held> cache_;
    std::size_t renders_ = 0;
    std::uint64_t lastSweep_ = 0;
};

}  // namespace pawpath::sdl

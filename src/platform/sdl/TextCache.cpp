/*
 * Turns a text request into a white texture, reusing one already rendered when font, size, wrap
 * width, alignment and text match. A request is first reduced to a view key and looked up, so a
 * hit copies no text. Only a miss goes on to sweep out idle entries, render through SDL_ttf and
 * insert the result under the current display frame.
 */
#include "platform/sdl/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/Display.h"
#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Centre: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    // Stored keys are hashed through this same view, so a lookup by view lands on the entry its
    // owning key made.
    for (std::uint64_t part : {k.font, std::uint64_t(k.points), std::uint64_t(k.wrap), std::uint64_t(k.align)}) {
        h ^= std::hash<std::uint64_t>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

TextCache::TextCache(Display& display, std::size_t capacity, std::size_t budget)
    : display_(display), cache_(capacity, budget) {}

TexturePtr TextCache::Get(const Font& font, int points, std::string_view text, int wrapWidth, TextAlign align) {
    if (text.empty()) return nullptr;
    // Alignment only shows between the lines of a block.
    const bool oneLine = wrapWidth <= 0 && text.find('\n') == std::string_view::npos;
    // Requests that would look the same share one entry: "Play" centred with wrap -1 becomes wrap
    // 0, Left.
    const KeyView key{font.Id(), points, std::max(0, wrapWidth), oneLine ? TextAlign::Left : align, text};
    const std::uint64_t frame = display_.Frame();
    if (auto* hit = cache_.Find(key, frame)) return *hit;
    if (frame >= lastSweep_ + kSweepFrames) {
        lastSweep_ = frame;
        // Guards the unsigned subtraction; at frame 300, unheld texts last used before frame 180
        // go.
        if (frame > kIdleFrames) {
            const std::uint64_t before = frame - kIdleFrames;
            cache_.DropIf([&](const Key&, const TexturePtr& t, std::uint64_t used) { return used < before && !Held{}(t); });
        }
        cache_.FitBudget(frame);
    }

    // The owned copy also supplies the terminating null that SDL_ttf needs and a string_view may
    // lack.
    Key stored{key.font, key.points, key.wrap, key.align, std::string(text)};
    TexturePtr texture;
    if (TTF_Font* face = font.AtSize(points)) {
        ++renders_;
        TTF_SetFontWrappedAlign(face, WrappedAlign(key.align));
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(face, stored.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(key.wrap));
        if (surface) {
            // Drawn every frame, blended by the canvas itself where it can.
            texture = display_.TextureFromSurface(surface, true);
            SDL_FreeSurface(surface);
        } else {
            Log::Error("Text could not be drawn: \"" + stored.text + "\": " + TTF_GetError());
        }
    }
    // A failure is stored too, as null at no cost, so it is not retried while its entry stays.
    const std::size_t bytes = texture ? texture->Bytes() : 0;
    return cache_.Insert(std::move(stored), std::move(texture), bytes, frame);
}

}  // namespace pawpath::sdl

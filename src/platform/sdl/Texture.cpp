#include "platform/sdl/Texture.h"

#include <SDL.h>

#include <atomic>

namespace pawpath::sdl {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool WholeOf(const PixelRect* region, int width, int height) {
    return !region || (region->x == 0 && region->y == 0 && region->w == width && region->h == height);
}

}  // namespace

Texture::Texture(SDL_Texture* native, int width, int height, std::weak_ptr<TextureHost> host, PixelFacts facts)
    : native_(native), id_(NextTextureId()), width_(width), height_(height), host_(std::move(host)), facts_(facts) {
    if (auto h = host_.lock()) lastUse_ = h->frame;
}

Texture::Texture(int width, int height, std::weak_ptr<TextureHost> host, std::shared_ptr<const PixelSource> source,
                 MadePixels made)
    : Texture(nullptr, width, height, std::move(host)) {
    source_ = std::move(source);
    if (made.native) Take(made);
}

Texture::~Texture() {
    // SDL_DestroyRenderer already freed every texture it made.
    if (native_ && !host_.expired()) SDL_DestroyTexture(native_);
}

void Texture::Take(MadePixels made) const {
    native_ = made.native;
    facts_ = made.facts;
}

bool TextureHost::ReleaseIdle(std::uint64_t frames) {
    bool released = false;
    std::erase_if(large, [&](const std::weak_ptr<const Texture>& weak) {
        const TexturePtr texture = weak.lock();
        if (!texture) return true;
        if (texture->Resident() && texture->LastUse() + frames <= frame) released |= texture->Release();
        return false;
    });
    return released;
}

SDL_Texture* Texture::Native() const {
    const auto host = host_.lock();
    if (!host) return nullptr;
    lastUse_ = host->frame;
    if (!native_ && source_ && !failed_) {
        // Room first: large pictures not drawn this frame or the last go before another comes in
        // (a scene that follows another keeps little of it).
        if (Bytes() >= kLargePicture) host->ReleaseIdle(2);
        MadePixels made = source_->Make(host->renderer, nullptr, width_, height_);
        ++host->reads;
        if (made.native) {
            Take(made);
        } else {
            failed_ = true;  // logged by the source; trying every frame would only log again
        }
    }
    return native_;
}

bool Texture::Drawable() const { return !host_.expired() && (native_ || (source_ && !failed_)); }

bool Texture::Release() const {
    if (!native_ || !source_ || host_.expired()) return false;
    SDL_DestroyTexture(native_);
    native_ = nullptr;
    return true;
}

MadePixels Texture::MakeFromSource(const PixelRect* region, int width, int height) const {
    const auto host = host_.lock();
    if (!host || !source_ || failed_) return {};
    lastUse_ = host->frame;
    if (std::size_t(width) * std::size_t(height) * 4 >= kLargePicture) host->ReleaseIdle(2);
    MadePixels made = source_->Make(host->renderer, region, width, height);
    ++host->reads;
    if (!made.native) {
        failed_ = true;
    } else if (WholeOf(region, width_, height_)) {
        facts_ = made.facts;  // what the whole file holds, so what this picture holds
    }
    return made;
}

}  // namespace pawpath::sdl

#include "platform/sdl/Texture.h"

#include <SDL.h>

#include <atomic>

namespace pawpath::sdl {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(SDL_Texture* native, int width, int height, std::weak_ptr<const bool> rendererAlive, bool opaque)
    : native_(native),
      id_(NextTextureId()),
      width_(width),
      height_(height),
      rendererAlive_(std::move(rendererAlive)),
      opaque_(opaque) {}

Texture::~Texture() {
    // SDL_DestroyRenderer already freed every texture it made.
    if (native_ && !rendererAlive_.expired()) SDL_DestroyTexture(native_);
}

SDL_Texture* Texture::Native() const { return rendererAlive_.expired() ? nullptr : native_; }

}  // namespace pawpath::sdl

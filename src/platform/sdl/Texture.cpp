#include "platform/sdl/Texture.h"

#include <SDL.h>

namespace pawpath::sdl {

Texture::Texture(SDL_Texture* native, int width, int height, std::weak_ptr<const bool> rendererAlive)
    : native_(native), width_(width), height_(height), rendererAlive_(std::move(rendererAlive)) {}

Texture::~Texture() {
    // SDL_DestroyRenderer already freed every texture it made.
    if (native_ && !rendererAlive_.expired()) SDL_DestroyTexture(native_);
}

SDL_Texture* Texture::Native() const { return rendererAlive_.expired() ? nullptr : native_; }

}  // namespace pawpath::sdl

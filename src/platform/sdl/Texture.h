#pragma once
// A picture on the GPU (or in the software renderer), with alpha blending and linear filtering.
// Made by Display (from pixels) or Resources (from a PNG); shared by every sprite that shows it.
#include <cstdint>
#include <memory>

#include "platform/engine/Sprite.h"  // TextureData, the base a Sprite holds

struct SDL_Texture;

namespace pawpath::sdl {

class Texture final : public TextureData {
public:
    // Takes ownership of `native`. The renderer token tells whether the renderer that made the
    // texture still exists: a texture released after its renderer must not be destroyed again.
    // `opaque`: every pixel has full alpha, so the canvas may copy it instead of blending it.
    Texture(SDL_Texture* native, int width, int height, std::weak_ptr<const bool> rendererAlive,
            bool opaque = false);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique over the run, unlike an address: keys caches of resized copies.
    std::uint64_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Opaque() const { return opaque_; }

    // For the backend's drawing code; null once the renderer is gone.
    SDL_Texture* Native() const;

private:
    SDL_Texture* native_;
    std::uint64_t id_;
    int width_;
    int height_;
    std::weak_ptr<const bool> rendererAlive_;
    bool opaque_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace pawpath::sdl

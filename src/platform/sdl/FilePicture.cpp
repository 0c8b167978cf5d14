#include "platform/sdl/FilePicture.h"

#include <SDL.h>

#include <string>

#include "platform/services/Log.h"

namespace pawpath::sdl {

FilePicture::FilePicture(std::filesystem::path file, PictureSize fileSize, int textureWidth, int textureHeight)
    : file_(std::move(file)), fileSize_(fileSize), textureWidth_(textureWidth), textureHeight_(textureHeight) {}

MadePixels FilePicture::Make(SDL_Renderer* renderer, const PixelRect* region, int width, int height) const {
    // The texture's pixels in the file's.
    const float sx = float(fileSize_.width) / float(textureWidth_);
    const float sy = float(fileSize_.height) / float(textureHeight_);
    const RectF area = region ? RectF{float(region->x) * sx, float(region->y) * sy, float(region->w) * sx,
                                          float(region->h) * sy}
                                : RectF{0, 0, float(fileSize_.width), float(fileSize_.height)};
    // On the software renderer a streaming texture is the same memory, and its pixels can be
    // read to blend them faster than the renderer does (Display::BlendDirect).
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Texture* native =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height)
                 : nullptr;
    if (!native) {
        Log::Error("Picture could not be made: " + file_.string() + " at " + std::to_string(width) + "x" +
                   std::to_string(height) + ": " + SDL_GetError());
        return {};
    }
    std::string error;
    Resampler resampler(fileSize_.width, fileSize_.height, area, width, height,
                        [&](int y, int rows, const std::uint32_t* pixels) {
                            const SDL_Rect rect{0, y, width, rows};
                            if (SDL_UpdateTexture(native, &rect, pixels, width * 4) == 0) return true;
                            error = SDL_GetError();
                            return false;
                        });
    if (!resampler.Valid()) error = "the region lies outside the picture";
    const bool read = resampler.Valid() &&
                      ReadPictureRows(file_, fileSize_, [&](int y, const std::uint8_t* rgba) { return resampler.Push(y, rgba); },
                                      error);
    if (!read || !resampler.Done()) {
        SDL_DestroyTexture(native);
        Log::Error("Picture could not be read: " + file_.string() + ": " + (error.empty() ? "rows missing" : error));
        return {};
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return {native, resampler.Facts()};
}

}  // namespace pawpath::sdl

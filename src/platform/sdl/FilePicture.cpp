#include "platform/sdl/FilePicture.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/services/Log.h"

namespace pawpath::sdl {

FilePicture::FilePicture(std::filesystem::path file, PictureSize fileSize, int textureWidth, int textureHeight)
    : file_(std::move(file)), fileSize_(fileSize), textureWidth_(textureWidth), textureHeight_(textureHeight) {}

MadePixels FilePicture::Make(SDL_Renderer* renderer, const PixelRect* region, int width, int height,
                             Holding holding) const {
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
    std::string error;
    const auto makeNative = [&]() -> SDL_Texture* {
        SDL_Texture* made =
            renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height)
                     : nullptr;
        if (!made) {
            Log::Error("Picture could not be made: " + file_.string() + " at " + std::to_string(width) + "x" +
                       std::to_string(height) + ": " + SDL_GetError());
        }
        return made;
    };
    std::optional<PixelRunsBuilder> runs;
    SDL_Texture* native = nullptr;
    if (holding == Holding::RunsIfFew && software) {
        runs.emplace(width, height);
    } else if (!(native = makeNative())) {
        return {};
    }
    bool unmade = false;  // the pixels, needed after all, could not be made (already logged)
    // Rows of too many colours for runs: the rows taken so far become pixels, and so do the rest.
    const auto toPixels = [&]() {
        if (!(native = makeNative())) return unmade = true, false;
        const PixelRuns& soFar = runs->SoFar();
        const SDL_Rect done{0, 0, width, runs->Rows()};
        void* pixels = nullptr;
        int pitch = 0;
        if (done.h > 0) {
            if (SDL_LockTexture(native, &done, &pixels, &pitch) != 0) return error = SDL_GetError(), false;
            for (int y = 0; y < done.h; ++y) {
                soFar.Expand(y, 0, width, reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch));
            }
            SDL_UnlockTexture(native);
        }
        runs.reset();
        return true;
    };
    Resampler resampler(fileSize_.width, fileSize_.height, area, width, height,
                        [&](int y, int rows, const std::uint32_t* pixels) {
                            int row = 0;
                            while (runs && row < rows && runs->Add(pixels + std::size_t(row) * std::size_t(width))) ++row;
                            if (runs && row == rows) return true;
                            if (runs && !toPixels()) return false;
                            const SDL_Rect rect{0, y + row, width, rows - row};
                            if (SDL_UpdateTexture(native, &rect, pixels + std::size_t(row) * std::size_t(width), width * 4) == 0) {
                                return true;
                            }
                            error = SDL_GetError();
                            return false;
                        });
    if (!resampler.Valid()) error = "the region lies outside the picture";
    const bool read = resampler.Valid() &&
                      ReadPictureRows(file_, fileSize_, [&](int y, const std::uint8_t* rgba) { return resampler.Push(y, rgba); },
                                      error);
    std::optional<PixelRuns> held = runs ? runs->Finish() : std::nullopt;
    if (!read || !resampler.Done() || (runs && !held)) {
        if (native) SDL_DestroyTexture(native);
        if (!unmade) {
            Log::Error("Picture could not be read: " + file_.string() + ": " + (error.empty() ? "rows missing" : error));
        }
        return {};
    }
    if (held) return {nullptr, std::move(held), resampler.Facts()};
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return {native, std::nullopt, resampler.Facts()};
}

}  // namespace pawpath::sdl

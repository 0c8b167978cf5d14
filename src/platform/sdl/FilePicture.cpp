#include "platform/sdl/FilePicture.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void ReadError(const std::filesystem::path& file, const std::string& error) {
    Log::Error("Picture could not be read: " + file.string() + ": " + (error.empty() ? "rows missing" : error));
}

// The whole picture read into a locked streaming texture by a worker thread; the texture stays
// this object's until Finish hands it over.
class FileReading final : public PendingPixels {
public:
    FileReading(std::filesystem::path file, PictureSize fileSize, SDL_Texture* native, void* pixels, int pitch,
                int width, int height)
        : file_(std::move(file)), native_(native) {
        worker_ = std::thread([this, fileSize, pixels, pitch, width, height] {
            auto* out = static_cast<std::uint8_t*>(pixels);
            Resampler resampler(fileSize.width, fileSize.height, {0, 0, float(fileSize.width), float(fileSize.height)},
                                width, height, [&](int y, int rows, const std::uint32_t* from) {
                                    for (int r = 0; r < rows; ++r) {
                                        std::memcpy(out + std::size_t(y + r) * std::size_t(pitch),
                                                    from + std::size_t(r) * std::size_t(width), std::size_t(width) * 4);
                                    }
                                    return true;
                                });
            if (!resampler.Valid()) error_ = "the region lies outside the picture";
            read_ = resampler.Valid() &&
                    ReadPictureRows(file_, fileSize, [&](int y, const std::uint8_t* rgba) { return resampler.Push(y, rgba); },
                                    error_) &&
                    resampler.Done();
            facts_ = resampler.Facts();
        });
    }
    ~FileReading() override {
        if (worker_.joinable()) worker_.join();
    }

    MadePixels Finish() override {
        worker_.join();
        SDL_UnlockTexture(native_);
        if (!read_) {
            SDL_DestroyTexture(native_);
            ReadError(file_, error_);
            return {};
        }
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
        return {native_, facts_};
    }

private:
    std::filesystem::path file_;
    SDL_Texture* native_;
    std::thread worker_;
    // Written by the worker, read once it is joined.
    bool read_ = false;
    std::string error_;
    PixelFacts facts_;
};

}  // namespace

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
    const bool software = SoftwareRenderer(renderer);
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
        ReadError(file_, error);
        return {};
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return {native, resampler.Facts()};
}

}  // namespace pawpath::sdl

namespace pawpath::sdl {

std::unique_ptr<PendingPixels> FilePicture::Start(SDL_Renderer* renderer, int width, int height) const {
    if (!SoftwareRenderer(renderer) || width != textureWidth_ || height != textureHeight_) return nullptr;
    // Made here, on the renderer's thread; anything that fails is left to Make, which says why.
    SDL_Texture* native = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!native) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(native);
        return nullptr;
    }
    try {
        return std::make_unique<FileReading>(file_, fileSize_, native, pixels, pitch, width, height);
    } catch (const std::system_error&) {
        SDL_UnlockTexture(native);
        SDL_DestroyTexture(native);
        return nullptr;  // no thread to be had
    }
}

}  // namespace pawpath::sdl

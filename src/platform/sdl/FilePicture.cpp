#include "platform/sdl/FilePicture.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

// Reads the whole file on the calling thread, resampled to width x height, handing the rows on to
// `rows` (see Resampler); false, with why in `error`, when it could not be read.
template <class Rows>
bool ReadWhole(const std::filesystem::path& file, PictureSize fileSize, int width, int height, Rows rows,
               std::string& error, PixelFacts& facts) {
    Resampler resampler(fileSize.width, fileSize.height, {0, 0, float(fileSize.width), float(fileSize.height)}, width,
                        height, std::move(rows));
    if (!resampler.Valid()) error = "the region lies outside the picture";
    const bool read =
        resampler.Valid() &&
        ReadPictureRows(file, fileSize, [&](int y, const std::uint8_t* rgba) { return resampler.Push(y, rgba); }, error) &&
        resampler.Done();
    facts = resampler.Facts();
    return read;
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
            read_ = ReadWhole(
                file_, fileSize, width, height,
                [&](int y, int rows, const std::uint32_t* from) {
                    for (int r = 0; r < rows; ++r) {
                        std::memcpy(out + std::size_t(y + r) * std::size_t(pitch), from + std::size_t(r) * std::size_t(width),
                                    std::size_t(width) * 4);
                    }
                    return true;
                },
                error_, facts_);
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
        return {native_, std::nullopt, facts_};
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

// The whole picture read as runs by a worker thread. Rows of too many colours turn the read into
// one of pixels from there on (the rows taken so far expanded), as Make does, so the file is
// never read twice; the texture is made from them when they are taken (on the renderer's thread).
class RunsReading final : public PendingPixels {
public:
    RunsReading(SDL_Renderer* renderer, std::filesystem::path file, PictureSize fileSize, int width, int height)
        : renderer_(renderer), file_(std::move(file)), width_(width), height_(height), runs_(width, height) {
        worker_ = std::thread([this, fileSize, width, height] {
            read_ = ReadWhole(
                file_, fileSize, width, height,
                [&](int y, int rows, const std::uint32_t* from) {
                    int r = 0;
                    while (pixels_.empty() && r < rows && runs_.Add(from + std::size_t(r) * std::size_t(width))) ++r;
                    if (r == rows) return true;
                    if (pixels_.empty()) {
                        pixels_.resize(std::size_t(width) * std::size_t(height));
                        for (int done = 0; done < runs_.Rows(); ++done) {
                            runs_.SoFar().Expand(done, 0, width, pixels_.data() + std::size_t(done) * std::size_t(width));
                        }
                    }
                    std::memcpy(pixels_.data() + std::size_t(y + r) * std::size_t(width),
                                from + std::size_t(r) * std::size_t(width), std::size_t(rows - r) * std::size_t(width) * 4);
                    return true;
                },
                error_, facts_);
        });
    }
    ~RunsReading() override {
        if (worker_.joinable()) worker_.join();
    }

    MadePixels Finish() override {
        worker_.join();
        if (!read_) {
            ReadError(file_, error_);
            return {};
        }
        if (pixels_.empty()) {
            std::optional<PixelRuns> held = runs_.Finish();
            if (!held) {
                ReadError(file_, error_);
                return {};
            }
            return {nullptr, std::move(held), facts_};
        }
        SDL_Texture* native =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!native || SDL_UpdateTexture(native, nullptr, pixels_.data(), width_ * 4) != 0) {
            Log::Error("Picture could not be made: " + file_.string() + " at " + std::to_string(width_) + "x" +
                       std::to_string(height_) + ": " + SDL_GetError());
            if (native) SDL_DestroyTexture(native);
            return {};
        }
        std::vector<std::uint32_t>().swap(pixels_);
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
        return {native, std::nullopt, facts_};
    }

private:
    SDL_Renderer* renderer_;
    std::filesystem::path file_;
    int width_;
    int height_;
    PixelRunsBuilder runs_;
    std::thread worker_;
    // Written by the worker, read once it is joined.
    std::vector<std::uint32_t> pixels_;  // the whole picture, once its colours proved too many for runs
    bool read_ = false;
    std::string error_;
    PixelFacts facts_;
};

}  // namespace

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
    const bool software = SoftwareRenderer(renderer);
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
        if (!unmade) ReadError(file_, error);
        return {};
    }
    if (held) return {nullptr, std::move(held), resampler.Facts()};
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return {native, std::nullopt, resampler.Facts()};
}


std::unique_ptr<PendingPixels> FilePicture::Start(SDL_Renderer* renderer, int width, int height, Holding holding) const {
    // The whole file at any size (a resized copy read ahead, as well as the picture itself).
    if (!SoftwareRenderer(renderer) || width <= 0 || height <= 0) return nullptr;
    if (holding == Holding::RunsIfFew) {
        try {
            return std::make_unique<RunsReading>(renderer, file_, fileSize_, width, height);
        } catch (const std::system_error&) {
            return nullptr;  // no thread to be had
        }
    }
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

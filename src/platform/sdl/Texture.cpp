#include "platform/sdl/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawpath::sdl {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// count pixels of one colour, four at a time where the processor allows (a plain loop stores
// one at a time, slower than copying the pixels would be).
void Fill(std::uint32_t* out, int count, std::uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(colour));
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), four);
    }
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
    for (; i < count; ++i) out[i] = colour;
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
    if (made) Take(std::move(made));
}

PixelRunsBuilder::PixelRunsBuilder(int width, int height)
    : width_(width), height_(height), budget_(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0))) {
    refused_ = width <= 0 || height <= 0 || width > 65535;
    if (!refused_) runs_.rows.reserve(std::size_t(height) + 1);
    runs_.rows.push_back(0);
}

bool PixelRunsBuilder::Add(const std::uint32_t* row) {
    if (refused_ || Rows() >= height_) return refused_ = true, false;
    const std::size_t start = runs_.colours.size();
    for (int x = 0; x < width_; ++x) {
        if (x > 0 && row[x] == row[x - 1]) {
            runs_.ends.back() = std::uint16_t(x + 1);
            continue;
        }
        runs_.colours.push_back(row[x]);
        runs_.ends.push_back(std::uint16_t(x + 1));
    }
    runs_.rows.push_back(std::uint32_t(runs_.colours.size()));
    if (runs_.Bytes() <= budget_) return true;  // a quarter of the pixels' bytes, in bytes
    runs_.rows.pop_back();
    runs_.colours.resize(start);
    runs_.ends.resize(start);
    refused_ = true;
    return false;
}

std::optional<PixelRuns> PixelRunsBuilder::Finish() {
    if (refused_ || Rows() != height_) return std::nullopt;
    runs_.colours.shrink_to_fit();
    runs_.ends.shrink_to_fit();
    refused_ = true;  // taken
    return std::move(runs_);
}

std::optional<PixelRuns> PixelRuns::Of(const std::uint32_t* pixels, int pitchPixels, int width, int height) {
    PixelRunsBuilder builder(width, height);
    for (int y = 0; y < height; ++y) {
        if (!builder.Add(pixels + std::size_t(y) * std::size_t(pitchPixels))) return std::nullopt;
    }
    return builder.Finish();
}

void PixelRuns::Expand(int y, int x, int count, std::uint32_t* out) const {
    const std::size_t last = rows[std::size_t(y) + 1];
    // The first run that ends past x.
    std::size_t run = std::size_t(std::upper_bound(ends.begin() + std::ptrdiff_t(rows[std::size_t(y)]),
                                                   ends.begin() + std::ptrdiff_t(last), std::uint16_t(x)) -
                                  ends.begin());
    for (int end = x + count; x < end && run < last; ++run) {
        const int stop = std::min<int>(ends[run], end);
        Fill(out, stop - x, colours[run]);
        out += stop - x;
        x = stop;
    }
}

Texture::Texture(PixelRuns runs, int width, int height, std::weak_ptr<TextureHost> host, PixelFacts facts)
    : Texture(nullptr, width, height, std::move(host), facts) {
    runs_ = std::make_unique<const PixelRuns>(std::move(runs));
}

Texture::~Texture() {
    // SDL_DestroyRenderer already freed every texture it made.
    if (native_ && !host_.expired()) SDL_DestroyTexture(native_);
}

void Texture::Take(MadePixels made) const {
    native_ = made.native;
    if (made.runs) runs_ = std::make_unique<const PixelRuns>(std::move(*made.runs));
    facts_ = made.facts;
    read_ = true;
}

void TextureHost::Settle() {
    for (const std::weak_ptr<const Texture>& weak : large) {
        if (const TexturePtr texture = weak.lock()) texture->Settle();
    }
}

bool TextureHost::ReleaseUnused(std::uint64_t frames) {
    bool released = false;
    std::erase_if(unused, [&](const std::weak_ptr<const Texture>& weak) {
        const TexturePtr texture = weak.lock();
        if (!texture || texture->Used() || !texture->Resident()) return true;
        if (texture->LastUse() + frames > frame) return false;
        released |= texture->Release();
        return true;
    });
    return released;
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
    used_ = true;
    if (pending_) Settle();
    if (!native_ && runs_ && !failed_) {
        // Drawn some other way than 1:1 by the canvas: its pixels are made from the runs.
        native_ = SDL_CreateTexture(host->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        void* pixels = nullptr;
        int pitch = 0;
        if (native_ && SDL_LockTexture(native_, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < height_; ++y) {
                runs_->Expand(y, 0, width_, reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch));
            }
            SDL_UnlockTexture(native_);
            SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
            // A picture its file can make again is held once: as the pixels from now on.
            if (source_) runs_.reset();
        } else {
            if (native_) SDL_DestroyTexture(native_);
            native_ = nullptr;
            failed_ = true;
        }
    }
    if (!native_ && source_ && !failed_) Read(Holding::Native);
    return native_;
}

bool Texture::MakeResident() const {
    const auto host = host_.lock();
    if (!host) return false;
    lastUse_ = host->frame;
    used_ = true;
    if (pending_) Settle();
    if (Resident()) return true;
    if (!source_ || failed_) return false;
    return Read(Bytes() >= kLargePicture ? Holding::RunsIfFew : Holding::Native);
}

bool Texture::Read(Holding holding) const {
    const auto host = host_.lock();
    if (!host) return false;
    // Room first: large pictures not drawn this frame or the last go before another comes in
    // (a scene that follows another keeps little of it).
    if (Bytes() >= kLargePicture) host->ReleaseIdle(2);
    MadePixels made = source_->Make(host->renderer, nullptr, width_, height_, holding);
    ++host->reads;
    if (!made) {
        failed_ = true;  // logged by the source; trying every frame would only log again
        return false;
    }
    Take(std::move(made));
    return true;
}

void Texture::Touch() const {
    if (const auto host = host_.lock()) lastUse_ = host->frame;
    used_ = true;
}

bool Texture::ReadAhead() const {
    if (pending_) Settle();
    return Resident() || (source_ && !failed_ && Read(Holding::Native));
}

void Texture::Prefetch() const {
    // Only large pictures: the small ones are read when loaded, and the host settles the large
    // ones before its renderer goes.
    if (Resident() || !source_ || failed_ || read_ || pending_ || Bytes() < kLargePicture) return;
    const auto host = host_.lock();
    if (!host) return;
    // Room first, as when the pixels are made at once.
    host->ReleaseIdle(2);
    pending_ = source_->Start(host->renderer, width_, height_, Holding::RunsIfFew);
}

void Texture::Settle() const {
    if (!pending_) return;
    if (host_.expired()) {
        pending_.reset();  // the renderer took its texture with it
        return;
    }
    MadePixels made = pending_->Finish();
    const bool gaveUp = pending_->GaveUp();
    pending_.reset();
    if (gaveUp) return;  // made at once when needed, as if never read ahead
    if (const auto host = host_.lock()) ++host->reads;
    if (made) {
        Take(std::move(made));
    } else {
        failed_ = true;  // logged by the source, as a read made at once
    }
}

bool Texture::Drawable() const { return !host_.expired() && (native_ || runs_ || pending_ || (source_ && !failed_)); }

bool Texture::Release() const {
    if (!Resident() || !source_ || host_.expired()) return false;
    if (native_) SDL_DestroyTexture(native_);
    native_ = nullptr;
    runs_.reset();
    return true;
}

std::shared_ptr<const Texture> Texture::SizedFromSource(int width, int height) const {
    if (!source_ || failed_ || host_.expired()) return nullptr;
    return std::make_shared<const Texture>(width, height, host_, source_);
}

MadePixels Texture::MakeFromSource(const PixelRect* region, int width, int height, Holding holding) const {
    const auto host = host_.lock();
    if (!host || !source_ || failed_) return {};
    lastUse_ = host->frame;
    used_ = true;
    if (std::size_t(width) * std::size_t(height) * 4 >= kLargePicture) host->ReleaseIdle(2);
    MadePixels made = source_->Make(host->renderer, region, width, height, holding);
    ++host->reads;
    if (!made) {
        failed_ = true;
    } else if (WholeOf(region, width_, height_)) {
        facts_ = made.facts;  // what the whole file holds, so what this picture holds
    }
    return made;
}

}  // namespace pawpath::sdl

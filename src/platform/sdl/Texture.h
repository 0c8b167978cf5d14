#pragma once
// A picture on the GPU (or in the software renderer), with alpha blending and linear filtering.
// Made by Display (from pixels or a file); shared by every sprite that shows it.
//
// A picture that has a source (its file) may be without pixels: they are made on first use and
// may be let go while the picture is not drawn, then made again. Its size never changes, so the
// sprites that hold it do not notice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Resampler.h"  // PixelFacts
#include "platform/services/TextureData.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace pawpath::sdl {

class Texture;

// Pictures, resized copies and texts not drawn for this many frames are let go (two seconds at
// 60 frames a second); each cache looks its entries over every kSweepFrames frames.
inline constexpr std::uint64_t kIdleFrames = 120;
inline constexpr std::uint64_t kSweepFrames = 30;
// Pictures and copies of this many bytes or more are large: read when first drawn, let go when
// idle. The allocator hands buffers of this size back to the system when they are freed.
inline constexpr std::size_t kLargePicture = 256 * 1024;

// What a texture's owner shares with its textures: the renderer while it exists (a texture
// released after its renderer must not be destroyed again), the count of frames shown, by which
// pictures not drawn for a while are found, the large pictures that may let their pixels go, and
// the count of pictures read from their sources.
struct TextureHost {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t frame = 0;
    std::uint64_t reads = 0;
    std::vector<std::weak_ptr<const Texture>> large;

    // Lets go the pixels of the large pictures not drawn in the last `frames` frames (1: this
    // one); forgets the pictures that are gone. True when some were let go.
    bool ReleaseIdle(std::uint64_t frames);
    // Waits for the large pictures whose pixels are being made on other threads.
    void Settle();
};

// A picture's pixels as runs of one colour along each row. A backdrop or a shade of a few colours
// takes a small part of its pixels' memory so; the canvas draws it 1:1 straight from the runs,
// and anything else makes its pixels from them first.
struct PixelRuns {
    std::vector<std::uint32_t> colours;  // ARGB8888, run after run, row after row
    std::vector<std::uint16_t> ends;     // where each run stops in its row: one past its last pixel
    std::vector<std::uint32_t> rows;     // each row's first run, then the count of all runs

    std::size_t Bytes() const { return colours.size() * 6 + rows.size() * 4; }
    // Runs of width x height pixels, or nothing when they would not take under a quarter of the
    // pixels' memory.
    static std::optional<PixelRuns> Of(const std::uint32_t* pixels, int pitchPixels, int width, int height);
    // Row y's pixels from x on, count of them.
    void Expand(int y, int x, int count, std::uint32_t* out) const;
};

// Native pixels just made, owned by whoever takes them, and what they turned out to be.
struct MadePixels {
    SDL_Texture* native = nullptr;
    PixelFacts facts;
};

// Pixels being made on another thread.
class PendingPixels {
public:
    virtual ~PendingPixels() = default;
    // Waits until they are made (on the thread that started them). A null native, after an error
    // line, when they could not be.
    virtual MadePixels Finish() = 0;
};

// Where a picture's pixels come from (its file): a region of it at any size.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    // `region` is in the texture's pixels (the whole texture when null). A null native, after an
    // error line, when the pixels cannot be made.
    virtual MadePixels Make(SDL_Renderer* renderer, const PixelRect* region, int width, int height) const = 0;
    // Starts making the whole picture at width x height on another thread, where the renderer
    // allows it; null when it does not (Make then makes them).
    virtual std::unique_ptr<PendingPixels> Start(SDL_Renderer*, int, int) const { return nullptr; }
};

class Texture final : public TextureData {
public:
    // Takes ownership of `native`. `facts.opaque`: every pixel has full alpha, so the canvas may
    // copy it instead of blending it.
    Texture(SDL_Texture* native, int width, int height, std::weak_ptr<TextureHost> host, PixelFacts facts = {});
    // A picture of width x height whose pixels `source` makes; `made` are its first pixels, if
    // already made (taken over).
    Texture(int width, int height, std::weak_ptr<TextureHost> host, std::shared_ptr<const PixelSource> source,
            MadePixels made = {});
    // A picture held as runs (see PixelRuns).
    Texture(PixelRuns runs, int width, int height, std::weak_ptr<TextureHost> host, PixelFacts facts);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique over the run, unlike an address: keys caches of resized copies.
    std::uint64_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Bytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // Known once pixels were made (a picture not yet drawn is neither).
    bool Opaque() const { return facts_.opaque; }
    // Every pixel has this colour: such a picture can be drawn as a filled rectangle.
    const std::optional<Rgba>& Uniform() const { return facts_.uniform; }

    // For the backend's drawing code: the pixels, made first if the picture has none; a use in
    // the current frame. Null once the renderer is gone or when the pixels cannot be made (the
    // error is logged once; the picture then stays empty).
    SDL_Texture* Native() const;
    // Whether Native() can give pixels, without making them.
    bool Drawable() const;
    // A large picture never read yet that will be drawn later in the frame starts reading its
    // pixels on another thread now, while the frame goes on; Native() then waits for them. One
    // let go after idling is read again only when it is drawn, as before.
    void Prefetch() const;
    // Waits for pixels started by Prefetch, if any (before the renderer goes).
    void Settle() const;
    // Pixels are in memory now.
    bool Resident() const { return native_ != nullptr || runs_ != nullptr; }
    // Pixels are being read on another thread (Prefetch).
    bool Reading() const { return pending_ != nullptr; }
    // The runs it is held as, if it is.
    const PixelRuns* Runs() const { return runs_.get(); }
    bool HasSource() const { return source_ != nullptr; }
    // Counts as used in this frame (as Native() does).
    void Touch() const;
    // The frame of the last use (TextureHost::frame).
    std::uint64_t LastUse() const { return lastUse_; }
    // Lets the pixels go when the source can make them again; true when it did.
    bool Release() const;
    // A region of the picture at width x height straight from the source, not through this
    // texture's pixels (which need not be made); a null native without a source.
    MadePixels MakeFromSource(const PixelRect* region, int width, int height) const;

private:
    void Take(MadePixels made) const;

    mutable SDL_Texture* native_;
    std::uint64_t id_;
    int width_;
    int height_;
    std::weak_ptr<TextureHost> host_;
    std::shared_ptr<const PixelSource> source_;
    std::unique_ptr<const PixelRuns> runs_;
    mutable PixelFacts facts_;
    mutable std::uint64_t lastUse_ = 0;
    mutable bool failed_ = false;
    mutable bool read_ = false;  // pixels were made from the source once
    mutable std::unique_ptr<PendingPixels> pending_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace pawpath::sdl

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
// pictures not drawn for a while are found, the large pictures that may let their pixels go, the
// small ones read ahead and not used yet, and the count of pictures read from their sources.
struct TextureHost {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t frame = 0;
    std::uint64_t reads = 0;
    std::vector<std::weak_ptr<const Texture>> large;
    std::vector<std::weak_ptr<const Texture>> unused;

    // Lets go the pixels of the large pictures not drawn in the last `frames` frames (1: this
    // one); forgets the pictures that are gone. True when some were let go.
    bool ReleaseIdle(std::uint64_t frames);
    // Lets go the pixels of the small pictures read ahead `frames` frames ago or more and not used
    // since (a screen's pictures that it did not show); they are read again when first used. The
    // pictures used meanwhile keep their pixels as before. True when some were let go.
    bool ReleaseUnused(std::uint64_t frames);
    // Waits for the large pictures whose pixels are being made on other threads.
    void Settle();
};

// A picture's pixels as runs of one colour along each row. A backdrop, a shade or a panel of a
// few colours takes a small part of its pixels' memory so; the canvas draws it 1:1 and scales it
// upright straight from the runs, and anything else makes its pixels from them first.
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

// Runs made a row at a time, as the rows arrive, so a picture of few colours never needs its
// pixels whole. Refuses a row (and every later one) once the runs would no longer take under
// a quarter of the pixels' memory; the rows taken before stay whole and can be expanded.
class PixelRunsBuilder {
public:
    PixelRunsBuilder(int width, int height);
    // The next row, width pixels. False when the runs grew too large (the row is not kept).
    bool Add(const std::uint32_t* row);
    // Rows taken so far; each can be expanded from SoFar().
    int Rows() const { return int(runs_.rows.size()) - 1; }
    const PixelRuns& SoFar() const { return runs_; }
    // The runs of every row, once all were taken; nothing before that or after a refusal.
    std::optional<PixelRuns> Finish();

private:
    PixelRuns runs_;
    int width_;
    int height_;
    std::size_t budget_;
    bool refused_ = false;
};

// Pixels just made, owned by whoever takes them, and what they turned out to be: native pixels,
// or runs when they were asked for and the picture has few enough colours.
struct MadePixels {
    SDL_Texture* native = nullptr;
    std::optional<PixelRuns> runs;
    PixelFacts facts;
    explicit operator bool() const { return native != nullptr || runs.has_value(); }
};

// How pixels may be held: always native, or as runs when the picture's colours allow.
enum class Holding : std::uint8_t { Native, RunsIfFew };

// Pixels being made on another thread.
class PendingPixels {
public:
    virtual ~PendingPixels() = default;
    // Waits until they are made (on the thread that started them). Nothing made, after an error
    // line, when they could not be; nothing and no line when the reading gave up (GaveUp).
    virtual MadePixels Finish() = 0;
    // Runs were asked for and the picture's colours proved too many: its pixels are to be made
    // at once instead, when needed.
    virtual bool GaveUp() const { return false; }
};

// Where a picture's pixels come from (its file): a region of it at any size.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    // `region` is in the texture's pixels (the whole texture when null). Nothing made, after an
    // error line, when the pixels cannot be made.
    virtual MadePixels Make(SDL_Renderer* renderer, const PixelRect* region, int width, int height,
                            Holding holding = Holding::Native) const = 0;
    // Starts making the whole picture at width x height on another thread, where the renderer
    // allows it; null when it does not (Make then makes them).
    virtual std::unique_ptr<PendingPixels> Start(SDL_Renderer*, int, int, Holding) const { return nullptr; }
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
    // See PixelFacts: < 0 when not known.
    float InkRadius() const { return facts_.inkRadius; }
    const PixelRect& OpaqueCore() const { return facts_.opaqueCore; }

    // For the backend's drawing code: the pixels, made first if the picture has none; a use in
    // the current frame. Null once the renderer is gone or when the pixels cannot be made (the
    // error is logged once; the picture then stays empty).
    SDL_Texture* Native() const;
    // Whether Native() can give pixels, without making them.
    bool Drawable() const;
    // A large picture never read yet that will be drawn later in the frame starts reading its
    // pixels on another thread now (as runs if its colours allow), while the frame goes on; the
    // draw then waits for them. One let go after idling is read again only when it is drawn.
    void Prefetch() const;
    // Waits for pixels started by Prefetch, if any (before the renderer goes).
    void Settle() const;
    // Pixels are in memory now.
    bool Resident() const { return native_ != nullptr || runs_ != nullptr; }
    // Pixels are being read on another thread (Prefetch).
    bool Reading() const { return pending_ != nullptr; }
    // The runs it is held as, if it is.
    const PixelRuns* Runs() const { return runs_.get(); }
    // For a draw that can read runs as well as pixels (headless, 1:1): makes the pixels if the
    // picture has none, a large picture of few colours as runs (see PixelRuns); a use in the
    // current frame. False when there are none and they cannot be made.
    bool MakeResident() const;
    bool HasSource() const { return source_ != nullptr; }
    // Counts as used in this frame (as Native() does).
    void Touch() const;
    // Reads the pixels ahead of their first use (so a bad file shows at once), without counting
    // as a use: see TextureHost::ReleaseUnused. False when they cannot be read.
    bool ReadAhead() const;
    // Used since it was made (drawn, copied, its pixels asked for); reading ahead does not count.
    bool Used() const { return used_; }
    // The frame of the last use (TextureHost::frame).
    std::uint64_t LastUse() const { return lastUse_; }
    // Lets the pixels go (native and runs) when the source can make them again; true when it did.
    bool Release() const;
    // A region of the picture at width x height straight from the source, not through this
    // texture's pixels (which need not be made); nothing made without a source.
    MadePixels MakeFromSource(const PixelRect* region, int width, int height, Holding holding = Holding::Native) const;
    // The whole picture at width x height as a picture of its own whose pixels the same source
    // makes when first drawn (a large one read on another thread, see Prefetch); null without
    // a source.
    std::shared_ptr<const Texture> SizedFromSource(int width, int height) const;

private:
    void Take(MadePixels made) const;
    // Makes the pixels from the source; false (logged by the source, not tried again) when it cannot.
    bool Read(Holding holding) const;

    mutable SDL_Texture* native_;
    std::uint64_t id_;
    int width_;
    int height_;
    std::weak_ptr<TextureHost> host_;
    std::shared_ptr<const PixelSource> source_;
    mutable std::unique_ptr<const PixelRuns> runs_;
    mutable PixelFacts facts_;
    mutable std::uint64_t lastUse_ = 0;
    mutable bool used_ = false;
    mutable bool failed_ = false;
    mutable bool read_ = false;  // pixels were made from the source once
    mutable std::unique_ptr<PendingPixels> pending_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace pawpath::sdl

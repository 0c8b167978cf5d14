#pragma once
// SDL's video side for the game: a resizable window for a phone screen, or headless (SDL's dummy
// driver, the software renderer drawing into an offscreen surface). Either way the game draws in
// phone pixels (Width() x Height()); the window scales that canvas to fit and keeps its aspect.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace pawpath::sdl {

struct DisplayOptions {
    int width = 750;    // the phone's pixel size
    int height = 1334;
    bool headless = false;
    bool vsync = true;  // windowed only
    std::string title = "Pawpath";
};

class Display {
public:
    // Starts SDL's video and picture loading. Null, after one error line, when that fails.
    // One Display at a time: SDL's video state is process-wide.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int Width() const;
    int Height() const;
    bool Headless() const;

    // Shows the frame drawn since the last Present. Every so often, large pictures not drawn for
    // a while let their pixels go (they are read again when next drawn).
    void Present();
    // Frames presented so far: the clock by which caches find what was not drawn lately.
    std::uint64_t Frame() const;

    // Writes the frame drawn last as a PNG of Width() x Height(). Headless, any time after
    // drawing; windowed, after drawing and before Present (a window's back buffer is undefined
    // once presented). False, after an error line naming the file, when it fails.
    bool SaveCapture(const std::string& path);
    // The frame drawn last as a texture of Width() x Height() (a thumbnail of the screen); null,
    // after an error line, when it cannot be read. The same timing as SaveCapture.
    TexturePtr CaptureTexture();

    // A texture from straight RGBA pixels (width * height of them), e.g. a generated picture.
    TexturePtr CreateTexture(int width, int height, std::span<const Rgba> pixels);
    // A texture from a picture file (PNG) at `scale` (at most 1) of its size, which is all the
    // memory it takes: the file is resampled as it is read. Null after an error line naming the
    // file when it is no readable picture. Large pictures (kLargePicture) are read when first
    // drawn and let go when not drawn for a while (see Texture); headless, one of few colours is
    // held as runs. Smaller ones are read now, and let go if nothing used them for a while.
    TexturePtr LoadTexture(const std::filesystem::path& file, float scale = 1);

    // A texture from an SDL surface (the surface stays the caller's); for backend code.
    // `readable`: headless, its pixels can be blended straight into the frame (BlendDirect).
    TexturePtr TextureFromSurface(SDL_Surface* surface, bool readable = false);

    // The region of `texture` (all of it when null) resampled once to width x height; for
    // renderers that scale slowly on every draw. Made from the picture's file when its pixels
    // are not in memory, without reading them in (headless, a large one of few colours as runs).
    TexturePtr ResizedCopy(const Texture& texture, const PixelRect* region, int width, int height);
    // As ResizedCopy; but headless, the whole of a large picture not in memory comes as a
    // picture of that size whose pixels are read from its file when first drawn, on another
    // thread while the rest of the frame is laid out (a backdrop on the first frame).
    TexturePtr ResizedCopyAhead(const Texture& texture, const PixelRect* region, int width, int height);
    // True when drawing runs on the CPU (headless, or a window without a GPU renderer).
    bool SoftwareRendering() const;
    // Blends the region of `texture` (all of it when null) 1:1 at whole pixel (x, y), tinted,
    // straight into a headless frame, within the renderer's clip rectangle. False, with nothing
    // drawn, when it cannot be done that way (a window, pixels that cannot be read): the caller
    // then draws through the renderer.
    bool BlendDirect(const Texture& texture, const PixelRect* region, int x, int y, Rgba tint);
    // The same for an opaque picture copied as it is (what the renderer's copy without blending
    // makes), through the cache: the renderer's copy writes past it, so that the blends drawn
    // over it next read the frame back from memory.
    bool CopyDirect(const Texture& texture, const PixelRect* region, int x, int y);
    // The same for a region scaled to `area`, turned `degrees` clockwise about its centre and
    // mirrored by `flip` (see BlendTransformed). Upright, a picture held as runs is sampled from
    // them, without making its pixels.
    bool BlendTransformed(const Texture& texture, const PixelRect* region, const RectF& area, float degrees, int flip,
                          Rgba tint);
    // Whether those two can read the texture's pixels (headless, a picture read from a file):
    // makes its pixels if it has none.
    bool CanBlendDirect(const Texture& texture) const;

    // The pixels of a headless frame, ARGB8888, row after row `pitchPixels` apart; null pixels
    // for a window, whose frame is not ours to read.
    struct FrameView {
        std::uint32_t* pixels = nullptr;
        int pitchPixels = 0;
        explicit operator bool() const { return pixels != nullptr; }
    };
    FrameView FramePixels() const;

    // A point given as a fraction of the window (how touches arrive) in phone pixels.
    PointF FromWindowFraction(float fx, float fy) const;

    SDL_Renderer* Native() const;

private:
    // Hands the rows of the region, where it lands at (x, y) within the clip, to
    // rows(frame pixels, texture pixels, count); false when the texture's pixels cannot be read.
    // Rows copied as they are.
    struct Copying {
        void operator()(std::uint32_t* to, const std::uint32_t* from, int count) const;
    };
    template <class Rows>
    bool OneToOne(const Texture& texture, const PixelRect* region, int x, int y, Rows rows);
    template <class Rows>
    bool FromRuns(const PixelRuns& runs, const Texture& texture, const PixelRect* region, int x, int y, Rows rows);
    // A region of a texture whose pixels can be read, resampled to width x height; null when
    // they cannot be.
    TexturePtr ResampledCopy(const Texture& texture, const PixelRect* region, int width, int height);

    struct State;
    explicit Display(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace pawpath::sdl

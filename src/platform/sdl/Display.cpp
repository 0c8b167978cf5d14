/*
 * Opens the phone-sized screen, in a window or, headless, on an SDL surface in memory, and loads,
 * resizes, blends and captures pictures for it. Open fills a State step by step, and the State's
 * destructor undoes whichever steps were reached. Textures are given the State's TextureHost,
 * which holds the frame count; Present advances that count and at intervals lets idle pictures go.
 * Headless, the direct blends write into the surface's own pixels after flushing what the renderer
 * has queued. With a window, or while a render target is set, they return false and draw nothing.
 */
#include "platform/sdl/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/Blend.h"
#include "platform/sdl/FilePicture.h"
#include "platform/sdl/PictureFile.h"
#include "platform/sdl/TransformedBlend.h"
#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL_GetError holds the latest message, so call this before another SDL call can replace it.
void LogSdlError(const std::string& what) { Log::Error(what + ": " + SDL_GetError()); }

// The video drivers SDL may try for a window. Without WAYLAND_DISPLAY no compositor is named, and
// the Wayland library would print a line of its own when its runtime folder is unset too, beside
// the one the game gives; so Wayland is left out then. Empty: SDL's own order, untouched.
std::string WindowDrivers() {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') return {};
    // The names are joined with commas, the form the video driver hint takes: x11, wayland and
    // KMSDRM become "x11,KMSDRM".
    std::string drivers;
    bool leftOut = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "wayland") {
            leftOut = true;
            continue;
        }
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    // With no Wayland to drop, the list would only repeat SDL's own order, so an empty string is
    // returned and Open sets no hint.
    return leftOut ? drivers : std::string();
}

// Whether every pixel has full alpha (backgrounds: copied, not blended) or one colour (drawn as a
// filled rectangle); only 32-bit surfaces are looked at closely.
PixelFacts FactsOf(SDL_Surface* s) {
    // A colour key makes some pixels transparent without touching their alpha, so the scan below
    // could not be relied on; no facts are claimed.
    if (SDL_HasColorKey(s)) return {};
    const SDL_PixelFormat* f = s->format;
    // Without an alpha mask and with more than 8 bits a pixel, the format cannot hold
    // transparency. Palette surfaces are not called opaque, since transparency may sit in the
    // palette.
    if (f->BytesPerPixel != 4) return {f->Amask == 0 && f->BitsPerPixel > 8, std::nullopt};
    if (SDL_LockSurface(s) != 0) return {};
    const Uint32 amask = f->Amask;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    // Both facts start as true and each pixel can only disprove them. Where the format has no
    // alpha, `amask` is 0, the test below never fails and the surface stays opaque.
    PixelFacts facts{true, std::nullopt};
    bool uniform = true;
    // Rows are found through `pitch`, as a row may be padded beyond its pixels. The scan stops at
    // the first row by whose end both facts have been disproved.
    for (int y = 0; (facts.opaque || uniform) && y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & amask) != amask) facts.opaque = false;
            if (row[x] != first) uniform = false;
        }
    }
    // Uniform does not mean opaque: a surface filled with ARGB 0x80FF0000 gives opaque = false and
    // the colour 255, 0, 0 with alpha 128.
    if (uniform) {
        Rgba c;
        SDL_GetRGBA(first, f, &c.r, &c.g, &c.b, &c.a);
        facts.uniform = c;
    }
    SDL_UnlockSurface(s);
    return facts;
}

// The largest window of the phone's aspect that fits the desktop's usable area, never larger
// than the phone itself.
SDL_Point FittedWindowSize(int width, int height) {
    // Bounds that cannot be read, or are empty, leave the window at the phone's full size.
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {width, height};
    }
    // A 1080x2400 phone on a usable area of 1920x1040 gives the smallest of 1, 1.78 and 0.433, so
    // the window is 468x1040. The 1 keeps a small phone from being enlarged, and the max below
    // keeps each side at least one pixel.
    const double scale = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

// Where a 1:1 draw of a picture's region (the whole picture without one) at (x, y) lands in the
// frame, inside the renderer's clip; false when none of it shows.
bool OneToOneArea(SDL_Renderer* renderer, const SDL_Surface& frame, const Texture& texture, const PixelRect* region,
                  int x, int y, SDL_Rect& src, SDL_Rect& visible) {
    src = region ? SDL_Rect{region->x, region->y, region->w, region->h}
                 : SDL_Rect{0, 0, texture.Width(), texture.Height()};
    // Headless has no logical scaling, so the renderer's clip and the frame share the same pixel
    // coordinates and can be intersected directly.
    SDL_Rect bounds{0, 0, frame.w, frame.h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return false;
    }
    // `visible` is in frame coordinates and `src` stays uncut. Callers find the first picture
    // column to read as src.x + visible.x - x: with x = -10 and src.x = 0, visible.x is 0 and
    // reading starts at column 10.
    const SDL_Rect area{x, y, src.w, src.h};
    return SDL_IntersectRect(&area, &bounds, &visible);
}

}  // namespace

// Everything the display owns. Members are set as each start step succeeds, so a State dropped
// halfway releases just what it holds. Once open, either `offscreen` or `window` is set, and a set
// `offscreen` is how the methods recognise headless.
struct Display::State {
    DisplayOptions options;
    bool videoStarted = false;
    bool imageStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SurfacePtr offscreen;                // headless target
    std::shared_ptr<TextureHost> host;   // textures check it before destroying themselves
    // The value of host->reads at the last trim; a different count now means pictures have been
    // read since.
    std::uint64_t readsAtTrim = 0;
    std::vector<std::uint32_t> scratch;  // rows of a picture held as runs, sampled scaled

    ~State() {
        // Pictures still being read write into textures the renderer owns.
        if (host) host->Settle();
        // The host goes before the renderer. SDL_DestroyRenderer frees the renderer's textures as
        // well, so a Texture that outlives the display has to find the host gone, or its native
        // texture would be destroyed twice.
        host.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        // The software renderer draws into this surface, so the surface must last until the
        // renderer is destroyed.
        offscreen.reset();
        if (window) SDL_DestroyWindow(window);
        if (imageStarted) IMG_Quit();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool StartHeadless() {
        offscreen.reset(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
        // The comma operator runs the log call and then yields false, which is what gets returned.
        if (!offscreen) return LogSdlError("Offscreen surface could not be made"), false;
        renderer = SDL_CreateSoftwareRenderer(offscreen.get());
        if (!renderer) return LogSdlError("Software renderer could not start"), false;
        return true;
    }

    bool StartWindow() {
        const SDL_Point size = FittedWindowSize(options.width, options.height);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return LogSdlError("Window could not be opened"), false;
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        // Hardware is tried first, then SDL's software renderer, so a machine without acceleration
        // still gets a window. Vsync is asked for in the first attempt only.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return LogSdlError("Renderer could not start"), false;
        // Draw in phone pixels; SDL letterboxes and maps mouse events back into them.
        if (SDL_RenderSetLogicalSize(renderer, options.width, options.height) != 0) {
            return LogSdlError("Renderer could not scale to the phone's size"), false;
        }
        return true;
    }

    TexturePtr MakeTexture(SDL_Surface* surface, bool readable) {
        // `readable` has an effect only headless. There the texture must be a streaming one, as
        // CanBlendDirect accepts nothing else; a window takes whatever SDL makes of the surface.
        SDL_Texture* native = readable && offscreen ? ReadableTexture(surface) : SDL_CreateTextureFromSurface(renderer, surface);
        if (!native) return nullptr;
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
        // The facts come from the surface as given, before any conversion, so a colour key or a
        // format without alpha is still recognised.
        return std::make_shared<const Texture>(native, surface->w, surface->h, host, FactsOf(surface));
    }

    // Headless, a streaming texture of ARGB8888 pixels: the same memory, which BlendDirect reads.
    SDL_Texture* ReadableTexture(SDL_Surface* surface) {
        // Converted first because SDL_UpdateTexture does no conversion: it expects pixels already
        // in the texture's format.
        SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) return nullptr;
        SDL_Texture* native =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
        if (native && SDL_UpdateTexture(native, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(native);
            return nullptr;
        }
        return native;
    }

    // A texture of pixels just made, native or runs.
    TexturePtr Held(MadePixels made, int width, int height) {
        // Runs take precedence over a native texture, and they are moved out, so `made` must not
        // be used for its runs afterwards.
        if (made.runs) return std::make_shared<const Texture>(std::move(*made.runs), width, height, host, made.facts);
        return std::make_shared<const Texture>(made.native, width, height, host, made.facts);
    }

    // Large pictures not drawn for a while let their pixels go.
    void ReleaseIdlePictures() {
        bool released = host->ReleaseIdle(kIdleFrames);
        // ReleaseUnused stands before the || so that it runs even when ReleaseIdle has already
        // released something.
        released = host->ReleaseUnused(kIdleFrames) || released;
        // Reading a picture leaves the decoder's buffers free in the middle of the heap, where
        // the allocator keeps them; hand their pages back.
        if (released || host->reads != readsAtTrim) {
            // Storing the count stops the next sweep from trimming again when nothing was read or
            // released in between.
            readsAtTrim = host->reads;
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        }
    }

    // The window's back buffer, without the letterbox bars, scaled to the phone's size.
    SurfacePtr ReadWindow() {
        // Draws still queued in the renderer have to reach the back buffer before its pixels are
        // read.
        SDL_RenderFlush(renderer);
        int outW = 0, outH = 0;
        if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return nullptr;
        SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!whole) return nullptr;
        // Read the full output unscaled, then put the logical size back.
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, whole->pixels,
                                              whole->pitch);
        // Restored before `read` is checked, so that a failed read does not leave the window
        // drawing without its scaling.
        SDL_RenderSetLogicalSize(renderer, options.width, options.height);
        if (read != 0) return nullptr;
        // Repeats the letterbox sum to find the phone's picture in the output. With an output of
        // 1000x1000 and a phone of 1080x2400 the scale is 0.4167, the content 450x1000, and its
        // left edge lies at (1000 - 450) / 2 = 275.
        const double scale = std::min(double(outW) / options.width, double(outH) / options.height);
        SDL_Rect content{0, 0, int(std::lround(options.width * scale)), int(std::lround(options.height * scale))};
        // Rounding may carry a side one pixel past the output, which would make the offset below
        // wrong, so both sides are capped.
        content.w = std::min(content.w, outW);
        content.h = std::min(content.h, outH);
        content.x = (outW - content.w) / 2;
        content.y = (outH - content.h) / 2;
        SurfacePtr phone(
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!phone) return nullptr;
        // Without this the blit would blend the capture onto the new, still transparent surface
        // instead of copying its alpha as it is.
        SDL_SetSurfaceBlendMode(whole.get(), SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(whole.get(), &content, phone.get(), nullptr) != 0) return nullptr;
        return phone;
    }

    // The frame as drawn: the headless target itself, or the window read back into `holder`; null
    // when the window cannot be read.
    SDL_Surface* DrawnFrame(SurfacePtr& holder) {
        // The headless surface is lent, not copied, so the result changes with later drawing. For
        // a window the result lives only as long as the caller's `holder`.
        if (offscreen) {
            SDL_RenderFlush(renderer);
            return offscreen.get();
        }
        holder = ReadWindow();
        return holder.get();
    }
};

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
    // The size is checked first because the window fitting and the letterbox sums divide by it.
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("Screen size must be positive: " + std::to_string(options.width) + "x" +
                   std::to_string(options.height));
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->options = options;
    if (options.headless) {
        // Override priority beats an SDL_VIDEODRIVER set in the environment, so headless never
        // opens a real window.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        // Hints last for the whole process: an earlier headless display would otherwise leave
        // "dummy" in force for this window.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // A driver named in the environment is respected; the list without Wayland is used only
        // when none was asked for.
        if (asked == nullptr || *asked == '\0') {
            if (const std::string drivers = WindowDrivers(); !drivers.empty()) {
                SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
            }
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogSdlError("SDL video could not start");
        return nullptr;
    }
    // Set straight after the start succeeds, so that each return below lets the State's destructor
    // stop the subsystems again.
    state->videoStarted = true;
    if (!options.headless) {
        // With no X11, Wayland or console display SDL falls back to drivers that show nothing;
        // unless one was asked for, that is no window for a player.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const std::string name = driver != nullptr ? driver : "none";
        // A player would otherwise have a running game and nothing to see. Naming one of these
        // drivers in SDL_VIDEODRIVER counts as wanting it and passes.
        if ((name == "offscreen" || name == "dummy") && (asked == nullptr || *asked == '\0')) {
            Log::Error("No display to open a window on: SDL found no X11, Wayland or console video driver that works"
                       " (it fell back to '" + name + "'); set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
            return nullptr;
        }
    }
    // IMG_Init returns the set of formats that are ready, not an error code, so the PNG bit itself
    // is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(std::string("PNG support could not start: ") + IMG_GetError());
        return nullptr;
    }
    state->imageStarted = true;
    if (!(options.headless ? state->StartHeadless() : state->StartWindow())) return nullptr;
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
    // Made only once the renderer exists, since the host carries it for the textures. A State that
    // failed earlier has no host, which is why its destructor checks for one.
    state->host = std::make_shared<TextureHost>();
    state->host->renderer = state->renderer;
    return std::unique_ptr<Display>(new Display(std::move(state)));
}

Display::Display(std::unique_ptr<State> state) : state_(std::move(state)) {}
Display::~Display() = default;

int Display::Width() const { return state_->options.width; }
int Display::Height() const { return state_->options.height; }
bool Display::Headless() const { return state_->options.headless; }
SDL_Renderer* Display::Native() const { return state_->renderer; }

void Display::Present() {
    SDL_RenderPresent(state_->renderer);
    // The count goes up on each present, and idle pictures are looked for only when it reaches a
    // multiple of kSweepFrames, after the finished frame has been shown.
    if (++state_->host->frame % kSweepFrames == 0) state_->ReleaseIdlePictures();
}

std::uint64_t Display::Frame() const { return state_->host->frame; }

TexturePtr Display::CaptureTexture() {
    SurfacePtr read;
    SDL_Surface* frame = state_->DrawnFrame(read);
    if (!frame) {
        Log::Error(std::string("Screen capture could not be read: ") + SDL_GetError());
        return nullptr;
    }
    // The pixels are copied into a texture of their own, so the capture keeps its picture while
    // the headless frame is drawn over.
    return TextureFromSurface(frame);
}

bool Display::SaveCapture(const std::string& path) {
    SurfacePtr read;
    SDL_Surface* frame = state_->DrawnFrame(read);
    if (!frame) {
        Log::Error("Screen capture could not be written to " + path + ": " + SDL_GetError());
        return false;
    }
    // Encoded in memory, then written with every write and the close checked: a full disk or
    // /dev/full is an error, not a screenshot.
    std::vector<unsigned char> png;
    // A small SDL stream whose only working operation is appending to `png`. The vector must
    // outlive the stream, which holds a bare pointer to it.
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        Log::Error("Screen capture could not be written to " + path + ": " + SDL_GetError());
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &png;
    // Size and seek answer -1 and read answers 0: the stream can neither be measured, moved in nor
    // read.
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        // SDL counts whole items here, not bytes, so returning `count` reports a complete write.
        return count;
    };
    sink->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The 1 asks SDL_image to close the stream when done, which runs the close above and frees it;
    // it must not be freed again here.
    if (IMG_SavePNG_RW(frame, sink, 1) != 0) {
        Log::Error("Screen capture could not be encoded for " + path + ": " + SDL_GetError());
        return false;
    }
    // Opening with "wb" empties an existing file, so it waits until the encoding has succeeded; a
    // failed encoding leaves an older capture untouched.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        Log::Error("Screen capture could not be written to " + path + ": " + std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // The flush comes first in the && so that it runs even after a short write; the close below is
    // ordered likewise, or the file would stay open.
    written = std::fflush(out) == 0 && written;
    // Kept now because fclose may change errno, and the first failure is the one worth reporting.
    // If it is 0, the message uses the value left after the close.
    const int error = errno;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        Log::Error("Screen capture could not be written to " + path + ": " + std::strerror(error != 0 ? error : errno));
        return false;
    }
    return true;
}

TexturePtr Display::CreateTexture(int width, int height, std::span<const Rgba> pixels) {
    // A 4x3 texture needs exactly 12 pixels. The sides are widened to size_t before multiplying,
    // so large ones do not overflow an int.
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height)) {
        Log::Error("Texture of " + std::to_string(width) + "x" + std::to_string(height) + " given " +
                   std::to_string(pixels.size()) + " pixels");
        return nullptr;
    }
    // SDL only reads through this pointer while copying the pixels into the texture.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.data()), width, height, 32,
                                                          width * int(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32));
    return TextureFromSurface(surface.get());
}

TexturePtr Display::LoadTexture(const std::filesystem::path& file, float scale) {
    std::string error;
    // Only the size is needed at this point; the pixels are left to the FilePicture handed to the
    // texture below.
    const std::optional<PictureSize> size = ReadPictureSize(file, error);
    if (!size) {
        Log::Error("Picture could not be read: " + file.string() + ": " + error);
        return nullptr;
    }
    // Pictures are only ever shrunk. Zero, negative values, 1 or more and NaN all fail this test
    // and load at full size.
    if (!(scale > 0 && scale < 1)) scale = 1;
    // 1000x500 at 0.25 becomes 250x125. A side of 3 at 0.1 rounds to 0 and is raised to 1, so no
    // texture is empty.
    const int w = std::max(1, int(std::lround(size->width * scale)));
    const int h = std::max(1, int(std::lround(size->height * scale)));
    auto texture = std::make_shared<const Texture>(w, h, state_->host, std::make_shared<FilePicture>(file, *size, w, h));
    // A large picture is returned without its pixels being read here, so a file with a good size
    // but damaged pixels is not noticed by this call.
    if (texture->Bytes() >= kLargePicture) {
        state_->host->large.push_back(texture);
    } else if (!texture->ReadAhead()) {
        return nullptr;  // small pictures are read now, so a bad one shows at once
    } else {
        state_->host->unused.push_back(texture);
    }
    return texture;
}

TexturePtr Display::TextureFromSurface(SDL_Surface* surface, bool readable) {
    // A null surface is accepted, so callers can pass on the result of a failed surface creation
    // and get the log line and the null texture from here.
    TexturePtr texture = surface ? state_->MakeTexture(surface, readable) : nullptr;
    if (!texture) LogSdlError("Texture could not be made");
    return texture;
}

TexturePtr Display::ResizedCopyAhead(const Texture& texture, const PixelRect* region, int width, int height) {
    // Only a large, whole copy of a picture whose pixels are not in memory is put off this way. A
    // region, a small size, a resident picture or a window goes to ResizedCopy, as does a picture
    // for which SizedFromSource returns nothing.
    if (state_->offscreen && !region && width > 0 && height > 0 && !texture.Resident() && texture.HasSource() &&
        std::size_t(width) * std::size_t(height) * 4 >= kLargePicture) {
        if (TexturePtr sized = texture.SizedFromSource(width, height)) return sized;
    }
    return ResizedCopy(texture, region, width, height);
}

// There are three ways to the copy, tried in order: from the picture's source when its pixels are
// not in memory, from its pixels or runs by ResampledCopy, and last by drawing it onto a render
// target. A size that is not positive gives null without a log line.
TexturePtr Display::ResizedCopy(const Texture& texture, const PixelRect* region, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (!texture.Resident() && texture.HasSource()) {
        // Headless, a large copy of long runs of one colour (a backdrop, a shade) is held as
        // those runs, in a small part of the memory (see PixelRuns).
        const bool runs = state_->offscreen && std::size_t(width) * std::size_t(height) * 4 >= kLargePicture;
        MadePixels made = texture.MakeFromSource(region, width, height, runs ? Holding::RunsIfFew : Holding::Native);
        // A failure here is final: the ways below are not tried, since they work from pixels or
        // runs in memory.
        return made ? state_->Held(std::move(made), width, height) : nullptr;
    }
    if (texture.Runs() || CanBlendDirect(texture)) {
        // Headless, a picture in memory is resampled from its own pixels into a texture the
        // canvas can blend itself, as a copy made from the file would be.
        if (TexturePtr copy = ResampledCopy(texture, region, width, height)) return copy;
    }
    SDL_Renderer* r = state_->renderer;
    SDL_Texture* source = texture.Native();
    if (!source) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return nullptr;
    const PixelFacts facts{texture.Opaque(), texture.Uniform()};
    // Wrapped at once so that the returns below need no cleanup for `copy`. The source's facts are
    // passed on, as a scaled region of an opaque or one-colour picture keeps that property.
    auto result = std::make_shared<const Texture>(copy, width, height, state_->host, facts);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    const SDL_Rect src = region ? SDL_Rect{region->x, region->y, region->w, region->h} : SDL_Rect{};
    // Copy the pixels as they are, alpha included, rather than blending them onto the target.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    // Tints left on the source by an earlier draw would be baked into the copy, so they are set
    // back to neutral.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const bool drawn = SDL_SetRenderTarget(r, copy) == 0 && SDL_RenderCopy(r, source, region ? &src : nullptr, nullptr) == 0;
    // The previous target and the blend modes are put back whether or not the copy was drawn;
    // otherwise later drawing would go into this texture.
    SDL_SetRenderTarget(r, previous);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return drawn ? result : nullptr;
}

TexturePtr Display::ResampledCopy(const Texture& texture, const PixelRect* region, int width, int height) {
    // Held as runs, its rows are read from them; its pixels are not made.
    const PixelRuns* runs = texture.Runs();
    SDL_Texture* source = runs ? nullptr : texture.Native();
    const SDL_Rect part = region ? SDL_Rect{region->x, region->y, region->w, region->h}
                                 : SDL_Rect{0, 0, texture.Width(), texture.Height()};
    SDL_Texture* native =
        SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!native) return nullptr;
    bool written = true;
    // The resampler takes source rows from the loop below and hands finished output rows to this
    // callback, which stores them in the new texture. A failed store returns false, and `written`
    // remembers it for the check at the end.
    Resampler resampler(part.w, part.h, RectF{0, 0, float(part.w), float(part.h)}, width, height,
                        [&](int y, int rows, const std::uint32_t* pixels) {
                            const SDL_Rect rect{0, y, width, rows};
                            written = SDL_UpdateTexture(native, &rect, pixels, width * 4) == 0;
                            return written;
                        });
    void* pixels = nullptr;
    int pitch = 0;
    // The order matters: an invalid resampler ends the test before the source is locked, so this
    // return has no lock to undo.
    if (!resampler.Valid() || (!runs && SDL_LockTexture(source, &part, &pixels, &pitch) != 0)) {
        SDL_DestroyTexture(native);
        return nullptr;
    }
    if (runs) texture.Touch();
    std::vector<std::uint8_t> rgba(std::size_t(part.w) * 4);
    std::vector<std::uint32_t> expanded(runs ? std::size_t(part.w) : 0);
    for (int y = 0; y < part.h; ++y) {
        const std::uint32_t* row = expanded.data();
        if (runs) {
            // The row is counted within the region, so its top and left are added here. Locked
            // pixels need no such shift, as the lock already begins at `part`.
            runs->Expand(part.y + y, part.x, part.w, expanded.data());
        } else {
            row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
        }
        for (int x = 0; x < part.w; ++x) {
            const std::uint32_t p = row[x];
            std::uint8_t* out = &rgba[std::size_t(x) * 4];
            // Takes ARGB words apart into the R, G, B, A bytes that are pushed to the resampler:
            // 0x80FF4020 becomes FF, 40, 20, 80.
            out[0] = std::uint8_t(p >> 16);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p);
            out[3] = std::uint8_t(p >> 24);
        }
        if (!resampler.Push(y, rgba.data())) break;
    }
    // Unlocked before the result is checked, so success and failure both leave the source usable.
    if (!runs) SDL_UnlockTexture(source);
    if (!written || !resampler.Done()) {
        SDL_DestroyTexture(native);
        return nullptr;
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return std::make_shared<const Texture>(native, width, height, state_->host, resampler.Facts());
}

bool Display::SoftwareRendering() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(state_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A type of its own rather than a lambda, so that FromRuns can recognise a plain copy at compile
// time and skip its buffer. It overwrites the frame, alpha included, and ignores what was there.
void Display::Copying::operator()(std::uint32_t* to, const std::uint32_t* from, int count) const {
    std::memcpy(to, from, std::size_t(count) * sizeof *to);
}

// Mixes each row into the frame with `tint`. True means the draw is dealt with, even if none of it
// shows; false means nothing was drawn here.
bool Display::BlendDirect(const Texture& texture, const PixelRect* region, int x, int y, Rgba tint) {
    return OneToOne(texture, region, x, y, [tint](std::uint32_t* to, const std::uint32_t* from, int count) {
        BlendRow(to, from, count, tint);
    });
}

bool Display::CopyDirect(const Texture& texture, const PixelRect* region, int x, int y) {
    return OneToOne(texture, region, x, y, Copying{});
}

template <class Rows>
bool Display::OneToOne(const Texture& texture, const PixelRect* region, int x, int y, Rows rows) {
    State& s = *state_;
    // With a render target set, drawing belongs in that texture and not in the frame, so the
    // direct way steps aside.
    if (!s.offscreen || SDL_GetRenderTarget(s.renderer)) return false;
    texture.MakeResident();
    // Asked only after MakeResident, and before CanBlendDirect: a picture held as runs is drawn
    // from them and needs no native texture.
    if (const PixelRuns* runs = texture.Runs()) return FromRuns(*runs, texture, region, x, y, rows);
    if (!CanBlendDirect(texture)) return false;
    SDL_Texture* native = texture.Native();
    SDL_Rect src{}, visible{};
    // Fully clipped away counts as done, so the answer is true and not a call to draw it some
    // other way.
    if (!OneToOneArea(s.renderer, *s.offscreen, texture, region, x, y, src, visible)) return true;
    // What was queued lands first, as it would have through the renderer.
    SDL_RenderFlush(s.renderer);
    // The visible part moved back into picture coordinates. Locking just this part makes `pixels`
    // point at its first pixel, so the loop starts at row 0 while the frame needs visible.y and
    // visible.x added.
    const SDL_Rect part{src.x + visible.x - x, src.y + visible.y - y, visible.w, visible.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native, &part, &pixels, &pitch) != 0) return false;
    SDL_Surface* frame = s.offscreen.get();
    for (int row = 0; row < visible.h; ++row) {
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(frame->pixels) + (visible.y + row) * frame->pitch) +
                   visible.x;
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) + row * pitch);
        rows(to, from, visible.w);
    }
    SDL_UnlockTexture(native);
    return true;
}

template <class Rows>
bool Display::FromRuns(const PixelRuns& runs, const Texture& texture, const PixelRect* region, int x, int y, Rows rows) {
    State& s = *state_;
    SDL_Rect src{}, visible{};
    if (!OneToOneArea(s.renderer, *s.offscreen, texture, region, x, y, src, visible)) return true;
    SDL_RenderFlush(s.renderer);
    texture.Touch();
    // A row's runs are laid out a piece at a time, then handed on as pixels.
    constexpr int kPiece = 256;
    std::uint32_t piece[kPiece];
    SDL_Surface* frame = s.offscreen.get();
    for (int row = 0; row < visible.h; ++row) {
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(frame->pixels) + (visible.y + row) * frame->pitch) +
                   visible.x;
        const int from = src.x + visible.x - x, picRow = src.y + visible.y - y + row;
        // Decided at compile time for each Rows type; the piece buffer serves only operations that
        // have to combine pixels with the frame.
        if constexpr (std::is_same_v<Rows, Copying>) {
            runs.Expand(picRow, from, visible.w, to);  // a copy lays the runs straight into the frame
            continue;
        }
        // A visible width of 600 is handled as pieces of 256, 256 and 88, so a small fixed buffer
        // serves pictures of every width.
        for (int done = 0; done < visible.w; done += kPiece) {
            const int count = std::min(kPiece, visible.w - done);
            runs.Expand(picRow, from + done, count, piece);
            rows(to + done, piece, count);
        }
    }
    return true;
}

Display::FrameView Display::FramePixels() const {
    SDL_Surface* frame = state_->offscreen.get();
    if (!frame) return {};
    // The stride is given in pixels, hence the pitch in bytes divided by 4. With a window the view
    // is empty, so callers must check it before use.
    return {static_cast<std::uint32_t*>(frame->pixels), frame->pitch / 4};
}

// Requires the kind of texture ReadableTexture and ResampledCopy make: streaming, so it can be
// locked, and ARGB8888, so its words match the frame's.
bool Display::CanBlendDirect(const Texture& texture) const {
    if (!state_->offscreen) return false;
    SDL_Texture* native = texture.Native();
    Uint32 format = 0;
    int access = 0;
    return native && SDL_QueryTexture(native, &format, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888;
}

bool Display::BlendTransformed(const Texture& texture, const PixelRect* region, const RectF& area, float degrees,
                               int flip, Rgba tint) {
    State& s = *state_;
    if (!s.offscreen || SDL_GetRenderTarget(s.renderer)) return false;
    // Upright, a picture held as runs is sampled from them, a row at a time: its pixels are not made.
    const PixelRuns* runs = degrees == 0 ? texture.Runs() : nullptr;
    if (!runs && !CanBlendDirect(texture)) return false;
    SDL_Rect bounds{0, 0, s.offscreen->w, s.offscreen->h};
    if (SDL_RenderIsClipEnabled(s.renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(s.renderer, &clip);
        // An empty clip means nothing could show, so the draw is reported as done.
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    const SDL_Rect part = region ? SDL_Rect{region->x, region->y, region->w, region->h}
                                 : SDL_Rect{0, 0, texture.Width(), texture.Height()};
    // What was queued lands first, as it would have through the renderer.
    SDL_RenderFlush(s.renderer);
    // The whole frame is passed along with the clipped bounds, so positions stay in frame
    // coordinates while the bounds tell where drawing may land.
    const PixelsOut to{static_cast<std::uint32_t*>(s.offscreen->pixels), s.offscreen->pitch / 4,
                       PixelRect{bounds.x, bounds.y, bounds.w, bounds.h}};
    if (runs) {
        texture.Touch();
        struct Rows {
            const PixelRuns* runs;
            int left, top;
        } const rows{runs, part.x, part.y};
        // Two rows of the region; it grows to the widest picture drawn so, once.
        if (s.scratch.size() < 2 * std::size_t(part.w)) s.scratch.resize(2 * std::size_t(part.w));
        PixelsIn from{nullptr, 0, part.w, part.h};
        // A lambda without captures, so it can serve as a plain function pointer; what it needs
        // comes through `context`. `rows` lives on this stack frame, which is enough because the
        // blend finishes before the return.
        from.readRow = [](const void* context, int y, int x, int count, std::uint32_t* out) {
            const auto& r = *static_cast<const Rows*>(context);
            r.runs->Expand(r.top + y, r.left + x, count, out);
        };
        from.context = &rows;
        from.scratch = s.scratch.data();
        sdl::BlendTransformed(to, from, area, degrees, flip, tint);
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // Taken for rotated pictures and for those with native pixels. The lock covers only the
    // region, so the blend sees it as a complete picture of part.w by part.h.
    if (SDL_LockTexture(texture.Native(), &part, &pixels, &pitch) != 0) return false;
    const PixelsIn from{static_cast<const std::uint32_t*>(pixels), pitch / 4, part.w, part.h};
    sdl::BlendTransformed(to, from, area, degrees, flip, tint);
    SDL_UnlockTexture(texture.Native());
    return true;
}

PointF Display::FromWindowFraction(float fx, float fy) const {
    // Headless there are no letterbox bars, so the fraction applies directly: 0.5 across a 1080
    // wide phone is 540.
    if (!state_->window) return {fx * Width(), fy * Height()};
    int w = 0, h = 0;
    SDL_GetWindowSize(state_->window, &w, &h);
    PointF out;
    // The fraction is of the whole window, bars included. SDL takes window coordinates and undoes
    // both the bars and the scaling to give phone pixels.
    SDL_RenderWindowToLogical(state_->renderer, int(std::lround(fx * w)), int(std::lround(fy * h)), &out.x, &out.y);
    return out;
}

}  // namespace pawpath::sdl

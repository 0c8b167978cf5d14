#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/FilePicture.h"
#include "platform/sdl/PictureFile.h"
#include "platform/sdl/ResizeCache.h"
#include "platform/sdl/TransformedBlend.h"

namespace pawpath::sdl {
namespace {
namespace fs = std::filesystem;

using test::kBlue;
using test::kRed;
using test::Near;
using test::Picture;
using test::ToString;

constexpr Rgba kGrey{90, 90, 90, 255};

// Pictures as the game holds them: files read when drawn, frames shown one by one.
class SdlPictureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = Display::Open({.width = 300, .height = 300, .headless = true});
        ASSERT_NE(display_, nullptr);
        canvas_ = std::make_unique<Canvas>(*display_);
    }

    // width x height, the left half red and the right half blue.
    fs::path Halves(const char* name, int width, int height) {
        std::vector<Rgba> pixels(std::size_t(width * height));
        for (int i = 0; i < width * height; ++i) pixels[std::size_t(i)] = (i % width) < width / 2 ? kRed : kBlue;
        const fs::path file = dir_.Path() / name;
        test::WritePng(file, width, height, pixels);
        return file;
    }

    // width x height of blocks in three colours (one half transparent); from row `noisyFrom` on,
    // opaque noise (too many colours for runs).
    fs::path Blocks(const char* name, int width, int height, int noisyFrom, std::mt19937& random) {
        std::vector<Rgba> pixels(std::size_t(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgba p = (x / 37 + y / 23) % 3 == 0 ? kRed : (x / 37) % 2 ? kBlue : Rgba{20, 200, 90, 128};
                if (y >= noisyFrom) p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 255};
                pixels[std::size_t(y * width + x)] = p;
            }
        }
        const fs::path file = dir_.Path() / name;
        test::WritePng(file, width, height, pixels);
        return file;
    }

    // Frames in which nothing is drawn, enough for anything drawn before to count as idle.
    void IdleFrames() {
        for (std::uint64_t i = 0; i < kIdleFrames + kSweepFrames; ++i) display_->Present();
    }

    fs::path Capture(const std::string& name = "frame.png") {
        const fs::path file = dir_.Path() / name;
        EXPECT_TRUE(display_->SaveCapture(file.string()));
        return file;
    }
    Picture Frame() { return Picture(Capture()); }

    void Draw(const Texture& texture, float size, PointF centre = {150, 150}, Rgba tint = {}) {
        canvas_->DrawTexture(texture, {.centre = centre, .size = {size, size}, .tint = tint});
    }

    // The headless frame's pixels as drawn, ARGB8888.
    std::vector<std::uint32_t> FramePixels() {
        SDL_RenderFlush(display_->Native());
        const Display::FrameView frame = display_->FramePixels();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < display_->Height(); ++y) {
            const std::uint32_t* row = frame.pixels + std::size_t(y) * std::size_t(frame.pitchPixels);
            pixels.insert(pixels.end(), row, row + display_->Width());
        }
        return pixels;
    }
    // What BlendTransformed makes of `picture` over a frame cleared to kGrey.
    std::vector<std::uint32_t> Expected(const std::vector<std::uint32_t>& picture, int w, int h, const RectF& area,
                                        float degrees) {
        std::vector<std::uint32_t> frame(std::size_t(display_->Width() * display_->Height()), 0xff5a5a5au);
        BlendTransformed({frame.data(), display_->Width(), {0, 0, display_->Width(), display_->Height()}},
                         {picture.data(), w, w, h}, area, degrees, 0, test::kWhite);
        return frame;
    }

    test::TempDir dir_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Canvas> canvas_;
};

// The pixels of a texture whose pixels can be read (headless).
std::vector<std::uint32_t> PixelsOf(SDL_Texture* native, int width, int height) {
    std::vector<std::uint32_t> out;
    void* pixels = nullptr;
    int pitch = 0;
    if (!native || SDL_LockTexture(native, nullptr, &pixels, &pitch) != 0) return out;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
        out.insert(out.end(), row, row + width);
    }
    SDL_UnlockTexture(native);
    return out;
}
std::vector<std::uint32_t> PixelsOf(const PixelRuns& runs, int width, int height) {
    std::vector<std::uint32_t> out(std::size_t(width * height));
    for (int y = 0; y < height; ++y) runs.Expand(y, 0, width, &out[std::size_t(y * width)]);
    return out;
}

// Small pictures are read at once (a bad one shows then) and kept once drawn; one that nothing
// used lets its pixels go when its screen did not show it for a while, and is read again, the
// same, when it is drawn after all.
TEST_F(SdlPictureMemory, LargePicturesAreReadWhenDrawnAndLetGoWhenNotDrawnForAWhile) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 300, 300));
    const TexturePtr small = display_->LoadTexture(Halves("small.png", 20, 20));
    const TexturePtr unused = display_->LoadTexture(Halves("unused.png", 20, 20));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(unused, nullptr);
    ASSERT_GE(large->Bytes(), kLargePicture);
    EXPECT_EQ(large->Width(), 300);
    EXPECT_FALSE(large->Resident());
    EXPECT_TRUE(small->Resident());
    EXPECT_TRUE(unused->Resident());

    for (int pass = 0; pass < 2; ++pass) {
        canvas_->Clear(kGrey);
        Draw(*large, 300);
        Draw(*small, 20, {20, 20});
        EXPECT_TRUE(large->Resident()) << pass;
        const Picture frame = Frame();
        EXPECT_TRUE(Near(frame.At(50, 150), kRed)) << pass << ": " << ToString(frame.At(50, 150));
        EXPECT_TRUE(Near(frame.At(250, 150), kBlue)) << pass << ": " << ToString(frame.At(250, 150));
        IdleFrames();
        EXPECT_FALSE(large->Resident()) << pass;
        EXPECT_TRUE(small->Resident()) << pass;
        EXPECT_FALSE(unused->Resident()) << pass;
    }
    for (const TexturePtr& texture : {unused, small}) {
        canvas_->Clear(kGrey);
        Draw(*texture, 20, {150, 150});
        const Picture frame = Frame();
        EXPECT_TRUE(texture->Resident());
        EXPECT_TRUE(Near(frame.At(145, 150), kRed)) << ToString(frame.At(145, 150));
        EXPECT_TRUE(Near(frame.At(155, 150), kBlue)) << ToString(frame.At(155, 150));
    }
    IdleFrames();
    EXPECT_TRUE(unused->Resident()) << "once drawn, kept as any small picture";
}

TEST_F(SdlPictureMemory, BrokenPicturesLogOnceAndDrawNothing) {
    // Noise compresses badly, so cutting the file cuts into the pixels, past the header.
    std::mt19937 random(3);
    std::vector<Rgba> noise(300 * 300);
    for (Rgba& p : noise) p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 255};
    const fs::path large = dir_.Path() / "large.png";
    test::WritePng(large, 300, 300, noise);
    fs::resize_file(large, fs::file_size(large) / 2);
    const fs::path small = dir_.Path() / "small.png";
    test::WritePng(small, 20, 20, std::span<const Rgba>(noise.data(), 400));
    fs::resize_file(small, fs::file_size(small) / 2);

    Log::Capture log;
    EXPECT_EQ(display_->LoadTexture(small), nullptr);
    EXPECT_EQ(test::CountErrorsStartingWith(log, "Picture could not be read: " + small.string()), 1);
    const TexturePtr texture = display_->LoadTexture(large);
    ASSERT_NE(texture, nullptr);  // its header is whole: the rest shows when it is drawn
    for (int frame = 0; frame < 3; ++frame) {
        canvas_->Clear(kGrey);
        Draw(*texture, 300);
        display_->Present();
    }
    EXPECT_EQ(test::CountErrorsStartingWith(log, "Picture could not be read: " + large.string()), 1);
    EXPECT_FALSE(texture->Drawable());
    EXPECT_TRUE(Near(Frame().At(150, 150), kGrey));
}

// Drawn at its own size by a canvas that draws at the frame's end, a large picture is read on
// another thread while the frame is laid out: it must land exactly as one read at once.
TEST_F(SdlPictureMemory, APictureReadWhileTheFrameIsLaidOutLandsAsOneReadAtOnce) {
    std::mt19937 random(5);
    std::vector<Rgba> noise(300 * 300);
    for (Rgba& p : noise) p = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
    const fs::path file = dir_.Path() / "noise.png";
    test::WritePng(file, 300, 300, noise);
    const fs::path broken = dir_.Path() / "broken.png";
    test::WritePng(broken, 300, 300, noise);
    fs::resize_file(broken, fs::file_size(broken) / 2);

    // Read at once, as the canvas that draws each draw as it comes does.
    const TexturePtr atOnce = display_->LoadTexture(file);
    ASSERT_NE(atOnce, nullptr);
    canvas_->Clear(kGrey);
    Draw(*atOnce, 300);
    const Picture want(Capture("at-once.png"));

    auto laidOut = std::make_unique<Canvas>(*display_);
    ASSERT_TRUE(laidOut->SetIncremental(true));
    const TexturePtr ahead = display_->LoadTexture(file);
    const TexturePtr bad = display_->LoadTexture(broken);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(bad, nullptr);
    Log::Capture log;
    laidOut->Clear(kGrey);
    laidOut->DrawTexture(*ahead, {.centre = {150, 150}, .size = {300, 300}});
    laidOut->DrawTexture(*bad, {.centre = {150, 150}, .size = {300, 300}});
    EXPECT_TRUE(ahead->Reading());
    EXPECT_FALSE(ahead->Resident());
    EXPECT_TRUE(ahead->Drawable());
    laidOut->EndFrame();
    EXPECT_FALSE(ahead->Reading());
    EXPECT_TRUE(ahead->Resident());
    EXPECT_EQ(ahead->Opaque(), atOnce->Opaque());
    const Picture got(Capture("ahead.png"));
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) differing += got.At(x, y) == want.At(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels that differ from the frame read at once";
    // A damaged one says so once, as when read at once, and draws nothing.
    EXPECT_EQ(test::CountErrorsStartingWith(log, "Picture could not be read: " + broken.string()), 1);
    EXPECT_FALSE(bad->Drawable());

    // Drawn the same way frame after frame, it is not drawn again, so it idles and is let go;
    // the same draws then read it neither ahead nor at the frame's end.
    for (std::uint64_t frame = 0; frame < kIdleFrames + 2 * kSweepFrames; ++frame) {
        laidOut->Clear(kGrey);
        laidOut->DrawTexture(*ahead, {.centre = {150, 150}, .size = {300, 300}});
        laidOut->EndFrame();
        display_->Present();
    }
    EXPECT_FALSE(ahead->Resident());
    EXPECT_FALSE(ahead->Reading());

    // The display may close while a picture is still being read into one of its textures.
    const TexturePtr last = display_->LoadTexture(file);
    laidOut->DrawTexture(*last, {.centre = {150, 150}, .size = {300, 300}});
    laidOut.reset();
    canvas_.reset();
    display_.reset();
    EXPECT_FALSE(last->Drawable());
}

TEST_F(SdlPictureMemory, APictureNotInMemoryIsShownSmallerWithoutBeingReadWhole) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 600, 600));
    ASSERT_NE(large, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        canvas_->Clear(kGrey);
        Draw(*large, 200);
        const Picture shown = Frame();
        display_->Present();
        EXPECT_FALSE(large->Resident()) << frame;
        EXPECT_TRUE(Near(shown.At(100, 150), kRed)) << frame << ": " << ToString(shown.At(100, 150));
        EXPECT_TRUE(Near(shown.At(200, 150), kBlue)) << frame << ": " << ToString(shown.At(200, 150));
        EXPECT_TRUE(Near(shown.At(20, 150), kGrey)) << frame;
    }
}

// Pictures read from files are blended into a headless frame without the renderer; it must look
// as the renderer would have drawn it, tint and clip rectangle included.
TEST_F(SdlPictureMemory, BlendingStraightIntoTheFrameLooksAsTheRenderersDoes) {
    const Rgba colour{200, 100, 50, 128};
    const fs::path file = dir_.Path() / "soft.png";
    test::WritePng(file, 40, 40, colour);
    const TexturePtr fromFile = display_->LoadTexture(file);
    const std::vector<Rgba> pixels(40 * 40, colour);
    const TexturePtr fromPixels = display_->CreateTexture(40, 40, pixels);
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromPixels, nullptr);
    const Rgba tint{255, 128, 255, 200};
    canvas_->Clear(kGrey);
    Draw(*fromFile, 40, {50, 50}, tint);
    Draw(*fromPixels, 40, {150, 50}, tint);
    const SDL_Rect clip{0, 200, 240, 100};
    SDL_RenderSetClipRect(display_->Native(), &clip);
    Draw(*fromFile, 40, {240, 250}, tint);  // half of it inside the clip
    SDL_RenderSetClipRect(display_->Native(), nullptr);
    const Picture frame = Frame();
    EXPECT_FALSE(Near(frame.At(50, 50), kGrey));
    EXPECT_TRUE(Near(frame.At(50, 50), frame.At(150, 50), 3))
        << ToString(frame.At(50, 50)) << " then " << ToString(frame.At(150, 50));
    EXPECT_TRUE(Near(frame.At(230, 250), frame.At(150, 50), 3)) << ToString(frame.At(230, 250));
    EXPECT_TRUE(Near(frame.At(250, 250), kGrey)) << ToString(frame.At(250, 250));
}

// While its size changes a sprite is drawn scaled, which must not lose its place when it
// crosses the screen's edge (only the part on screen is drawn then).
TEST_F(SdlPictureMemory, AScaledDrawAcrossTheEdgeShowsWhatACopyWould) {
    std::vector<Rgba> pixels(64);
    for (int i = 0; i < 64; ++i) pixels[std::size_t(i)] = (i % 8) < 4 ? kRed : kBlue;
    const TexturePtr halves = display_->CreateTexture(8, 8, pixels);
    std::vector<std::unique_ptr<Picture>> frames;
    for (int frame = 0; frame < 3; ++frame) {  // scaled at first, from a copy later
        canvas_->Clear(kGrey);
        Draw(*halves, 160, {20, 150});
        frames.push_back(std::make_unique<Picture>(Capture("frame" + std::to_string(frame) + ".png")));
        display_->Present();
    }
    for (const auto& frame : frames) {
        EXPECT_TRUE(Near(frame->At(5, 150), kRed)) << ToString(frame->At(5, 150));
        EXPECT_TRUE(Near(frame->At(60, 150), kBlue)) << ToString(frame->At(60, 150));
        EXPECT_TRUE(Near(frame->At(110, 150), kGrey)) << ToString(frame->At(110, 150));
    }
    for (int x = 0; x < 100; x += 3) {
        EXPECT_TRUE(Near(frames[0]->At(x, 150), frames[2]->At(x, 150), 6))
            << x << ": " << ToString(frames[0]->At(x, 150)) << " then " << ToString(frames[2]->At(x, 150));
    }
}

// Pixels held as runs of one colour give back every piece of every row as it was; pictures
// without long runs are not held so.
TEST(SdlPixelRuns, EveryPieceOfARowComesBackAsItWas) {
    std::mt19937 random(9);
    constexpr int w = 97, h = 13, pitch = 100;
    std::vector<std::uint32_t> pixels(std::size_t(pitch * h));
    const std::uint32_t colours[] = {0xff102030u, 0x80ffffffu, 0x00000000u};
    for (int y = 0; y < h; ++y) {
        std::uint32_t c = colours[0];
        for (int x = 0; x < w; ++x) {
            if (random() % 9 == 0) c = colours[random() % 3];
            pixels[std::size_t(y * pitch + x)] = c;
        }
    }
    const std::optional<PixelRuns> runs = PixelRuns::Of(pixels.data(), pitch, w, h);
    ASSERT_TRUE(runs.has_value());
    EXPECT_LT(runs->Bytes(), std::size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; x += 7) {
            for (int count : {1, 5, w - x}) {
                if (x + count > w) continue;
                std::vector<std::uint32_t> got(static_cast<std::size_t>(count));
                runs->Expand(y, x, count, got.data());
                const auto from = pixels.begin() + std::ptrdiff_t(y * pitch + x);
                ASSERT_TRUE(std::equal(got.begin(), got.end(), from)) << "row " << y << " from " << x << ", " << count;
            }
        }
    }
    std::vector<std::uint32_t> noise(std::size_t(w * h));
    for (auto& p : noise) p = random();
    EXPECT_FALSE(PixelRuns::Of(noise.data(), w, w, h).has_value());
}

// A large copy of few colours made from its file is held as runs; drawn 1:1 (copied, blended
// with a tint, across the screen's edge, within a clip) it lands exactly the pixels a texture of
// the same pixels lands.
TEST_F(SdlPictureMemory, ACopyOfFewColoursIsHeldAsRunsAndDrawsAsItsPixels) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 600, 600));
    ASSERT_NE(large, nullptr);
    const TexturePtr copy = display_->ResizedCopy(*large, nullptr, 290, 290);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Runs(), nullptr);
    EXPECT_LT(copy->Runs()->Bytes(), copy->Bytes() / 4);
    std::vector<std::uint32_t> pixels(290 * 290);
    for (int y = 0; y < 290; ++y) copy->Runs()->Expand(y, 0, 290, &pixels[std::size_t(y * 290)]);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 290, 290, 32, 290 * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const TexturePtr same = display_->TextureFromSurface(surface, true);
    SDL_FreeSurface(surface);
    ASSERT_NE(same, nullptr);
    ASSERT_EQ(same->Runs(), nullptr);

    const auto frameOf = [&](const Texture& texture) {
        canvas_->Clear(kGrey);
        Draw(texture, 290, {100, 160});  // opaque: copied, its left part off the screen
        Draw(texture, 290, {230, 120}, {255, 200, 100, 130});  // blended, past the right edge
        canvas_->SetClip(PixelRect{40, 200, 150, 60});
        Draw(texture, 290, {150, 250}, {255, 255, 255, 90});
        canvas_->SetClip(std::nullopt);
        return Frame();
    };
    const Picture fromRuns = frameOf(*copy);
    const Picture fromPixels = frameOf(*same);
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 300; x += 3) {
            ASSERT_EQ(fromRuns.At(x, y), fromPixels.At(x, y)) << x << ", " << y << ": " << ToString(fromRuns.At(x, y))
                                                               << " not " << ToString(fromPixels.At(x, y));
        }
    }
    EXPECT_TRUE(Near(fromRuns.At(20, 160), kRed)) << ToString(fromRuns.At(20, 160));
}

// A picture asked for as runs is built as its rows are read: where its colours allow, the runs
// hold exactly the pixels it would be read as; where its rows turn many-coloured part way, it
// becomes those pixels on the way, the same ones. Whole or a region, at its size or scaled.
TEST_F(SdlPictureMemory, APictureReadAsRunsHoldsThePixelsItWouldBeReadAs) {
    std::mt19937 random(5);
    for (const bool noisyEnd : {false, true}) {
        const fs::path file = Blocks(noisyEnd ? "noisy.png" : "few.png", 300, 200, noisyEnd ? 140 : 200, random);
        std::string error;
        const std::optional<PictureSize> size = ReadPictureSize(file, error);
        ASSERT_TRUE(size) << error;
        const FilePicture source(file, *size, 300, 200);
        const PixelRect part{10, 20, 200, 150};
        struct Case {
            const PixelRect* region;
            int width, height;
        };
        for (const Case& c : {Case{nullptr, 300, 200}, Case{nullptr, 170, 90}, Case{&part, 200, 150}, Case{&part, 150, 120}}) {
            const MadePixels asPixels = source.Make(display_->Native(), c.region, c.width, c.height, Holding::Native);
            const MadePixels asRuns = source.Make(display_->Native(), c.region, c.width, c.height, Holding::RunsIfFew);
            ASSERT_NE(asPixels.native, nullptr);
            ASSERT_TRUE(asRuns);
            const std::vector<std::uint32_t> want = PixelsOf(asPixels.native, c.width, c.height);
            ASSERT_EQ(want.size(), std::size_t(c.width * c.height));
            if (noisyEnd) {
                ASSERT_FALSE(asRuns.runs.has_value()) << c.width << "x" << c.height;
                EXPECT_EQ(PixelsOf(asRuns.native, c.width, c.height), want) << c.width << "x" << c.height;
            } else {
                ASSERT_TRUE(asRuns.runs.has_value()) << c.width << "x" << c.height;
                EXPECT_EQ(asRuns.native, nullptr);
                EXPECT_LT(asRuns.runs->Bytes(), want.size());
                EXPECT_EQ(PixelsOf(*asRuns.runs, c.width, c.height), want) << c.width << "x" << c.height;
            }
            EXPECT_EQ(asRuns.facts.opaque, asPixels.facts.opaque);
            SDL_DestroyTexture(asPixels.native);
            if (asRuns.native) SDL_DestroyTexture(asRuns.native);
        }
    }
}

// Drawn 1:1, a large picture of few colours is read as runs and never as pixels; it lets them go
// when idle like any large picture, and comes back the same.
TEST_F(SdlPictureMemory, ALargePictureOfFewColoursDrawnAtItsSizeIsHeldAsRuns) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 300, 300));
    ASSERT_NE(large, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        canvas_->Clear(kGrey);
        Draw(*large, 300);
        ASSERT_NE(large->Runs(), nullptr) << pass;
        EXPECT_LT(large->Runs()->Bytes(), large->Bytes() / 4);
        const Picture frame = Frame();
        EXPECT_EQ(frame.At(10, 10), kRed) << ToString(frame.At(10, 10));
        EXPECT_EQ(frame.At(290, 290), kBlue) << ToString(frame.At(290, 290));
        IdleFrames();
        EXPECT_FALSE(large->Resident()) << pass;
        EXPECT_EQ(large->Runs(), nullptr) << pass;
    }
}

// Read ahead while the frame is laid out, a large picture of few colours comes back as runs too,
// showing what a read at once shows.
TEST_F(SdlPictureMemory, ALargePictureOfFewColoursReadAheadIsHeldAsRuns) {
    const TexturePtr large = display_->LoadTexture(Halves("ahead.png", 300, 300));
    ASSERT_NE(large, nullptr);
    auto laidOut = std::make_unique<Canvas>(*display_);
    ASSERT_TRUE(laidOut->SetIncremental(true));
    laidOut->Clear(kGrey);
    laidOut->DrawTexture(*large, {.centre = {150, 150}, .size = {300, 300}});
    EXPECT_TRUE(large->Reading());
    laidOut->EndFrame();
    EXPECT_FALSE(large->Reading());
    ASSERT_NE(large->Runs(), nullptr);
    EXPECT_LT(large->Runs()->Bytes(), large->Bytes() / 4);
    const Picture frame = Frame();
    EXPECT_EQ(frame.At(10, 10), kRed) << ToString(frame.At(10, 10));
    EXPECT_EQ(frame.At(290, 290), kBlue) << ToString(frame.At(290, 290));
}

// Read on another thread, a picture whose colours prove too many for runs part-way goes on as
// pixels rather than giving up (which would read the file again when drawn): what it holds then
// is what a read at once makes, at its own size and resized.
TEST_F(SdlPictureMemory, APictureReadAheadHoldsWhatAReadAtOnceMakes) {
    std::mt19937 random(9);
    for (const bool noisyEnd : {false, true}) {
        const fs::path file = Blocks(noisyEnd ? "noisy.png" : "few.png", 300, 300, noisyEnd ? 180 : 300, random);
        std::string error;
        const std::optional<PictureSize> size = ReadPictureSize(file, error);
        ASSERT_TRUE(size) << error;
        const FilePicture source(file, *size, 300, 300);
        for (const auto [width, height] : {std::pair{300, 300}, std::pair{290, 260}, std::pair{330, 310}}) {
            const std::string what = std::string(noisyEnd ? "noisy " : "few ") + std::to_string(width) + "x" + std::to_string(height);
            const MadePixels atOnce = source.Make(display_->Native(), nullptr, width, height, Holding::RunsIfFew);
            ASSERT_TRUE(atOnce) << what;
            const std::unique_ptr<PendingPixels> pending = source.Start(display_->Native(), width, height, Holding::RunsIfFew);
            ASSERT_NE(pending, nullptr) << what;
            MadePixels ahead = pending->Finish();
            EXPECT_FALSE(pending->GaveUp()) << what;
            ASSERT_TRUE(ahead) << what;
            EXPECT_EQ(ahead.runs.has_value(), atOnce.runs.has_value()) << what;
            const auto held = [&](const MadePixels& made) {
                return made.runs ? PixelsOf(*made.runs, width, height) : PixelsOf(made.native, width, height);
            };
            const std::vector<std::uint32_t> want = held(atOnce);
            ASSERT_EQ(want.size(), std::size_t(width * height)) << what;
            EXPECT_EQ(held(ahead), want) << what;
            EXPECT_EQ(ahead.facts.opaque, atOnce.facts.opaque) << what;
            if (atOnce.native) SDL_DestroyTexture(atOnce.native);
            if (ahead.native) SDL_DestroyTexture(ahead.native);
        }
    }
}

// Headless, the first copy of a large picture at a new size is read on another thread while the
// frame is laid out, and the frame then shows what a copy made at once shows; a crop or a small
// copy is made at once as before.
TEST_F(SdlPictureMemory, ALargeCopyIsReadAheadAndLandsAsACopyMadeAtOnce) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 600, 600));
    ASSERT_NE(large, nullptr);
    const TexturePtr ahead = display_->ResizedCopyAhead(*large, nullptr, 290, 290);
    ASSERT_NE(ahead, nullptr);
    EXPECT_FALSE(ahead->Resident());
    EXPECT_FALSE(large->Resident());
    const PixelRect part{0, 0, 300, 300};
    EXPECT_TRUE(display_->ResizedCopyAhead(*large, &part, 290, 290)->Resident());
    EXPECT_TRUE(display_->ResizedCopyAhead(*large, nullptr, 100, 100)->Resident());

    canvas_->Clear(kGrey);
    Draw(*large, 290);
    const std::vector<std::uint32_t> want = FramePixels();
    display_->Present();

    const TexturePtr again = display_->LoadTexture(Halves("again.png", 600, 600));
    ASSERT_NE(again, nullptr);
    auto laidOut = std::make_unique<Canvas>(*display_);
    ASSERT_TRUE(laidOut->SetIncremental(true));
    laidOut->Clear(kGrey);
    laidOut->DrawTexture(*again, {.centre = {150, 150}, .size = {290, 290}});
    laidOut->EndFrame();
    EXPECT_EQ(FramePixels(), want);
    EXPECT_FALSE(again->Resident());
}

// A turned picture larger than a quarter of the screen lands as the canvas's own turned blend
// samples it (the renderer would make a temporary the size of a square around it each frame).
TEST_F(SdlPictureMemory, ATurnedPictureOfAnySizeIsSampledStraightIntoTheFrame) {
    std::mt19937 random(7);
    std::vector<Rgba> pixels(200 * 200);
    for (int i = 0; i < 200 * 200; ++i) {
        const int x = i % 200, y = i / 200;
        pixels[std::size_t(i)] = (x / 20 + y / 20) % 2 ? Rgba{240, 200, 40, std::uint8_t(x + 50)}
                                                      : Rgba{std::uint8_t(random()), 60, 90, std::uint8_t(y % 3 ? 255 : 0)};
    }
    const fs::path file = dir_.Path() / "rays.png";
    test::WritePng(file, 200, 200, pixels);
    const TexturePtr rays = display_->LoadTexture(file);
    ASSERT_NE(rays, nullptr);
    ASSERT_GT(4 * 200 * 200, display_->Width() * display_->Height());
    for (const float degrees : {30.0f, -115.0f}) {
        canvas_->Clear(kGrey);
        canvas_->DrawTexture(*rays, {.centre = {150, 150}, .size = {200, 200}, .degrees = degrees});
        const std::vector<std::uint32_t> want = Expected(PixelsOf(rays->Native(), 200, 200), 200, 200, {50, 50, 200, 200}, degrees);
        EXPECT_EQ(FramePixels(), want) << degrees << " degrees";
    }
}

// A copy held as runs drawn scaled, larger than a quarter of the screen (a full-screen overlay
// pressed), is sampled from its runs, as the canvas's own blend samples pixels.
TEST_F(SdlPictureMemory, ALargeCopyHeldAsRunsDrawnScaledIsSampledFromItsRuns) {
    const TexturePtr large = display_->LoadTexture(Halves("large.png", 600, 600));
    ASSERT_NE(large, nullptr);
    const TexturePtr copy = display_->ResizedCopy(*large, nullptr, 290, 290);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Runs(), nullptr);
    const std::vector<std::uint32_t> pixels = PixelsOf(*copy->Runs(), 290, 290);
    for (const SizeF size : {SizeF{280, 270}, SizeF{-310, 300}}) {
        canvas_->Clear(kGrey);
        canvas_->DrawTexture(*copy, {.centre = {150, 150}, .size = size, .tint = {255, 255, 255, 200}});
        std::vector<std::uint32_t> want(std::size_t(300 * 300), 0xff5a5a5au);
        const float w = std::abs(size.w);
        BlendTransformed({want.data(), 300, {0, 0, 300, 300}}, {pixels.data(), 290, 290, 290},
                         {150 - w / 2, 150 - size.h / 2, w, size.h}, 0, size.w < 0 ? int(Flip::Horizontal) : 0,
                         {255, 255, 255, 200});
        EXPECT_EQ(FramePixels(), want) << size.w << "x" << size.h;
    }
}

TEST_F(SdlPictureMemory, CopiesKeepToTheirBudgetExceptWhatIsOnScreen) {
    std::vector<TexturePtr> textures;
    for (std::uint8_t i = 0; i < 3; ++i) textures.push_back(display_->CreateTexture(8, 8, std::vector<Rgba>(64, {i, 0, 0, 255})));
    const std::size_t copyBytes = 40 * 40 * 4;
    ResizeCache cache(*display_, 16, 2 * copyBytes);
    // Each frame draws the textures listed; a copy comes once a size has held kSteadyFrames.
    auto frames = [&](std::initializer_list<int> drawn, int count) {
        for (int f = 0; f < count; ++f) {
            for (int i : drawn) cache.Get(*textures[std::size_t(i)], std::nullopt, 40, 40);
            display_->Present();
        }
    };
    const int steady = int(ResizeCache::kSteadyFrames);
    frames({0, 1}, steady);
    EXPECT_EQ(cache.Size(), 2u);
    frames({2}, steady + 1);  // the third copy goes over budget: the one drawn longest ago goes
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_LE(cache.Bytes(), 2 * copyBytes);
    frames({0, 1, 2}, steady + 1);  // all three on screen: all kept, over budget
    EXPECT_EQ(cache.Size(), 3u);
    frames({0}, int(kIdleFrames + kSweepFrames));  // the others idle, and go
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Bytes(), copyBytes);
}

// A bar that drains is cropped anew every few frames: the copy of a crop it has passed goes once
// the next crop gets its copy, while pieces of one picture drawn every frame (nine slices) stay.
TEST_F(SdlPictureMemory, CopiesOfCropsPassedByGoWhenTheNextCropIsCopied) {
    const TexturePtr bar = display_->CreateTexture(100, 10, std::vector<Rgba>(1000, kRed));
    const TexturePtr panel = display_->CreateTexture(30, 30, std::vector<Rgba>(900, kBlue));
    ResizeCache cache(*display_, 64);
    const auto steady = [&](const std::function<void()>& draw) {
        for (std::uint64_t f = 0; f < ResizeCache::kSteadyFrames; ++f) {
            draw();
            display_->Present();
        }
    };
    for (int shown : {100, 90, 80, 70}) {
        steady([&] {
            cache.Get(*bar, PixelRect{0, 0, shown, 10}, 2 * shown, 20);
            for (int slice = 0; slice < 3; ++slice) cache.Get(*panel, PixelRect{10 * slice, 0, 10, 30}, 40, 120);
        });
    }
    EXPECT_EQ(cache.Size(), 1u + 3u) << "the bar's last crop and the panel's three slices";
}

// A screen draws many pieces at steady sizes every frame (a board's tiles, a panel's nine
// slices): each gets its copy once it has held its size, however their keys fall in the cache.
TEST_F(SdlPictureMemory, EverySizeHeldGetsItsCopy) {
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 60; ++i) textures.push_back(display_->CreateTexture(4, 4, std::vector<Rgba>(16, kRed)));
    ResizeCache cache(*display_, 256);
    for (std::uint64_t frame = 0; frame < ResizeCache::kSteadyFrames; ++frame) {
        for (const TexturePtr& t : textures) {
            for (int size : {10, 12}) cache.Get(*t, std::nullopt, size, size);
        }
        display_->Present();
    }
    EXPECT_EQ(cache.Size(), 120u);
}

// A sprite that hops goes through the same sizes up and down, and a slow tween holds each size
// a frame or two: such sizes are still moving ones and get no copy (each would be made, drawn a
// few times and dropped).
TEST_F(SdlPictureMemory, SizesOfATweenGetNoCopy) {
    TexturePtr texture = display_->CreateTexture(8, 8, std::vector<Rgba>(64, kRed));
    ResizeCache cache(*display_, 64);
    for (int hop = 0; hop < 3; ++hop) {
        for (int size : {40, 40, 42, 42, 44, 46, 46, 44, 42}) {
            EXPECT_EQ(cache.Get(*texture, std::nullopt, size, size), nullptr) << "hop " << hop << " size " << size;
            display_->Present();
        }
    }
    EXPECT_EQ(cache.Size(), 0u);
    // Held, the size is steady.
    for (std::uint64_t frame = 1; frame < ResizeCache::kSteadyFrames; ++frame) {
        EXPECT_EQ(cache.Get(*texture, std::nullopt, 40, 40), nullptr);
        display_->Present();
    }
    EXPECT_NE(cache.Get(*texture, std::nullopt, 40, 40), nullptr);
}

}  // namespace
}  // namespace pawpath::sdl

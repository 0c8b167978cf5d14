/*
 * Draws known shapes and textures, saves the frame as a PNG and compares chosen pixels, once with
 * a window and otherwise headless. Other tests cover refusals, where a null or false result comes
 * with an error line, and textures that outlive their display. The last two drive ResizeCache
 * directly: Get stands for a draw of a sprite at some size, and Present ends the frame, so a
 * steady size is one asked for over several frames in a row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/ResizeCache.h"

namespace pawpath::sdl {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kWhite;
using test::Near;
using test::Picture;
using test::ToString;

// 8 x 8: the left half red, the right half green, so mirroring and turning show.
TexturePtr HalvesTexture(Display& display) {
    std::vector<Rgba> pixels(64);
    // Pixels run row by row, so i % 8 is the column: 0 to 3 are red, 4 to 7 green.
    for (int i = 0; i < 64; ++i) pixels[i] = (i % 8) < 4 ? kRed : kGreen;
    return display.CreateTexture(8, 8, pixels);
}

TexturePtr PlainTexture(Display& display, Rgba colour) {
    std::vector<Rgba> pixels(16, colour);
    return display.CreateTexture(4, 4, pixels);
}

// The parameter is the headless flag; each TEST_P runs once for either value.
class DisplayModes : public ::testing::TestWithParam<bool> {};

// The same frame in both modes: the window of a phone larger than the (dummy) desktop is scaled
// down, and its capture comes back at the phone's size.
TEST_P(DisplayModes, CaptureHoldsTheFrameAtThePhonesSize) {
    auto display = Display::Open({.width = 750, .height = 1334, .headless = GetParam()});
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->Width(), 750);
    EXPECT_EQ(display->Height(), 1334);
    Canvas canvas(*display);
    canvas.Clear(kBlack);
    canvas.FillRect({0, 0, 375, 667}, kRed);
    // White at alpha 128 over the black clear gives the grey (128, 128, 128) probed at (560, 330).
    canvas.FillRect({375, 0, 375, 667}, {255, 255, 255, 128});
    auto halves = HalvesTexture(*display);
    ASSERT_NE(halves, nullptr);
    canvas.DrawTexture(*halves, {.centre = {187, 1000}, .size = {200, 200}});
    canvas.DrawTexture(*halves, {.centre = {562, 1000}, .size = {200, 200}, .flip = Flip::Horizontal});
    // The tint multiplies the texture's colour, so white becomes pure blue. The test's only handle
    // to this texture is gone after the statement, yet the blue must still be in the capture.
    canvas.DrawTexture(*PlainTexture(*display, kWhite), {.centre = {375, 1250}, .size = {100, 100}, .tint = kBlue});

    test::TempDir dir;
    const auto file = dir.Path() / "frame.png";
    // Taken before Present, because SDL does not keep the back buffer's content once it has been
    // presented.
    ASSERT_TRUE(display->SaveCapture(file.string()));
    display->Present();

    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 750);
    EXPECT_EQ(picture.Height(), 1334);
    struct Probe {
        int x, y;
        Rgba expected;
    };
    // The left picture spans x 87 to 287 with its seam at 187, so 137 is red and 237 green; the
    // mirrored one has them swapped. The point (375, 800) lies outside every shape and shows the
    // clear colour.
    const Probe probes[] = {
        {180, 330, kRed},   {560, 330, {128, 128, 128, 255}}, {137, 1000, kRed}, {237, 1000, kGreen},
        {512, 1000, kGreen}, {612, 1000, kRed},               {375, 1250, kBlue}, {375, 800, kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(picture.At(p.x, p.y), p.expected, 4))
            << "at " << p.x << "," << p.y << ": " << ToString(picture.At(p.x, p.y));
    }
}

INSTANTIATE_TEST_SUITE_P(Sdl, DisplayModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

TEST(SdlDisplay, TextureDrawOptionsTurnMirrorAndCrop) {
    auto display = Display::Open({.width = 100, .height = 100, .headless = true});
    ASSERT_NE(display, nullptr);
    Canvas canvas(*display);
    auto halves = HalvesTexture(*display);
    // Each case names two points and the colour expected at each; they lie on opposite sides of
    // the seam, so a swap shows.
    struct Case {
        const char* name;
        TextureDraw draw;
        int ax, ay;
        Rgba a;
        int bx, by;
        Rgba b;
    };
    const PointF c{50, 50};
    const SizeF s{80, 80};
    // Turning the picture upside down changes nothing, as the colours differ only from left to
    // right. A clockwise quarter turn brings the red left half to the top, which is why that case
    // probes above and below the centre. The source rectangle {4, 0, 4, 8} takes only the green
    // columns, so both points are green.
    const Case cases[] = {
        {"plain", {.centre = c, .size = s}, 25, 50, kRed, 75, 50, kGreen},
        {"mirrored", {.centre = c, .size = s, .flip = Flip::Horizontal}, 25, 50, kGreen, 75, 50, kRed},
        {"upside down", {.centre = c, .size = s, .flip = Flip::Vertical}, 25, 50, kRed, 75, 50, kGreen},
        {"negative width", {.centre = c, .size = {-80, 80}}, 25, 50, kGreen, 75, 50, kRed},
        {"half turn", {.centre = c, .size = s, .degrees = 180}, 25, 50, kGreen, 75, 50, kRed},
        {"quarter turn clockwise", {.centre = c, .size = s, .degrees = 90}, 50, 25, kRed, 50, 75, kGreen},
        {"right half only", {.source = PixelRect{4, 0, 4, 8}, .centre = c, .size = s}, 25, 50, kGreen, 75, 50, kGreen},
        {"half transparent", {.centre = c, .size = s, .tint = {255, 255, 255, 128}}, 25, 50, {128, 0, 0, 255}, 75, 50,
         {0, 128, 0, 255}},
    };
    test::TempDir dir;
    for (const Case& k : cases) {
        // Cleared for every case: the half transparent one would otherwise blend with the picture
        // drawn before it.
        canvas.Clear(kBlack);
        canvas.DrawTexture(*halves, k.draw);
        const auto file = dir.Path() / "draw.png";
        ASSERT_TRUE(display->SaveCapture(file.string()));
        Picture picture(file);
        EXPECT_TRUE(Near(picture.At(k.ax, k.ay), k.a, 4)) << k.name << ": " << ToString(picture.At(k.ax, k.ay));
        EXPECT_TRUE(Near(picture.At(k.bx, k.by), k.b, 4)) << k.name << ": " << ToString(picture.At(k.bx, k.by));
    }
}

TEST(SdlDisplay, CaptureToAnUnwritablePlaceFailsWithAnErrorLine) {
    auto display = Display::Open({.width = 10, .height = 10, .headless = true});
    ASSERT_NE(display, nullptr);
    Log::Capture log;
    EXPECT_FALSE(display->SaveCapture("/nonexistent-folder/frame.png"));
    EXPECT_TRUE(test::HasErrorStartingWith(log, "Screen capture could not be written to /nonexistent-folder/frame.png"));
}

TEST(SdlDisplay, BadScreenSizeIsRefused) {
    // One bad side is enough: the width is 0 while the height is valid, and the message gives
    // both.
    Log::Capture log;
    EXPECT_EQ(Display::Open({.width = 0, .height = 1334, .headless = true}), nullptr);
    EXPECT_TRUE(log.ContainsError("Screen size must be positive: 0x1334"));
}

TEST(SdlDisplay, MissingVideoDriverIsOneErrorLine) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Kept as a copy, since setenv may invalidate what getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        Log::Capture log;
        EXPECT_EQ(Display::Open({.width = 10, .height = 10, .headless = false}), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(test::HasErrorStartingWith(log, "SDL video could not start: "));
    }
    // Restored after the log capture has ended; a variable that was not set before is removed, not
    // set to an empty string.
    if (before) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST(SdlDisplay, WrongPixelCountMakesNoTexture) {
    auto display = Display::Open({.width = 10, .height = 10, .headless = true});
    ASSERT_NE(display, nullptr);
    Log::Capture log;
    // Three pixels where 2 x 2 needs four.
    std::vector<Rgba> pixels(3);
    EXPECT_EQ(display->CreateTexture(2, 2, pixels), nullptr);
    EXPECT_TRUE(log.ContainsError("Texture of 2x2 given 3 pixels"));
}

// Sprites may hold textures past the display; releasing them then must not touch freed memory.
TEST(SdlDisplay, TextureOutlivingItsDisplayIsSafe) {
    auto display = Display::Open({.width = 10, .height = 10, .headless = true});
    ASSERT_NE(display, nullptr);
    TexturePtr texture = PlainTexture(*display, kWhite);
    ASSERT_NE(texture->Native(), nullptr);
    // Destroying the display takes the native texture with it. The handle stays usable: Native()
    // turns null, while the width is still known.
    display.reset();
    EXPECT_EQ(texture->Native(), nullptr);
    EXPECT_EQ(texture->Width(), 4);
}

// A sprite that keeps its size is drawn from a copy made once it has held it a few frames; one whose size
// changes every frame (a scale tween) gets none. The copy must look like the scaled draw.
TEST(SdlDisplay, SteadySpritesAreDrawnFromAResizedCopyThatLooksTheSame) {
    auto display = Display::Open({.width = 100, .height = 100, .headless = true});
    ASSERT_NE(display, nullptr);
    auto halves = HalvesTexture(*display);
    ResizeCache cache(*display, 8);
    // Present moves the frame count on. The size is asked for in kSteadyFrames - 1 frames without
    // getting a copy; the request in the next frame returns one.
    for (std::uint64_t frame = 1; frame < ResizeCache::kSteadyFrames; ++frame) {
        EXPECT_EQ(cache.Get(*halves, std::nullopt, 80, 80), nullptr);
        display->Present();
    }
    const TexturePtr copy = cache.Get(*halves, std::nullopt, 80, 80);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 80);
    EXPECT_EQ(cache.Get(*halves, std::nullopt, 80, 80), copy);
    // Ten sizes asked for once each: none is steady, so none gets a copy and the cache still holds
    // only the 80 x 80 one.
    for (int size = 10; size < 20; ++size) EXPECT_EQ(cache.Get(*halves, std::nullopt, size, size), nullptr);
    EXPECT_EQ(cache.Size(), 1u);

    Canvas canvas(*display);
    test::TempDir dir;
    std::vector<std::unique_ptr<Picture>> frames;
    for (int frame = 0; frame < 3; ++frame) {
        canvas.Clear(kBlack);
        canvas.DrawTexture(*halves, {.centre = {50, 50}, .size = {80, 80}, .tint = {255, 255, 255, 200}});
        const auto file = dir.Path() / ("frame" + std::to_string(frame) + ".png");
        ASSERT_TRUE(display->SaveCapture(file.string()));
        frames.push_back(std::make_unique<Picture>(file));
    }
    // Samples the middle row from outside the left edge at x = 10, across the seam at 50, to
    // beyond the right edge at 90, so soft edges are compared as well as flat colour. The tint's
    // alpha of 200 brings blending into it.
    for (int x = 5; x < 95; x += 3) {
        EXPECT_TRUE(Near(frames[0]->At(x, 50), frames[2]->At(x, 50), 6))
            << x << ": " << ToString(frames[0]->At(x, 50)) << " then " << ToString(frames[2]->At(x, 50));
    }
}

// A copy made ahead of its draws (a new screen's first frame, a screen prepared hidden) is handed
// out once its size has stayed, at the draw a copy made then would have been; one that something
// holds outlives the sweeps that let idle copies go.
TEST(SdlDisplay, CopiesMadeAheadWaitForASteadySizeAndHeldOnesOutliveIdleSweeps) {
    auto display = Display::Open({.width = 100, .height = 100, .headless = true});
    ASSERT_NE(display, nullptr);
    auto halves = HalvesTexture(*display);
    ResizeCache cache(*display, 8);
    // An early request makes the copy at once but still returns null, so the caller goes on with
    // the scaled draw for now.
    EXPECT_EQ(cache.Get(*halves, std::nullopt, 80, 80, /*early=*/true), nullptr);
    EXPECT_EQ(cache.Size(), 1u) << "made at the first draw";
    display->Present();
    // Starts at 2 because the early request was the first frame's draw. Making the copy ahead does
    // not shorten the wait.
    for (std::uint64_t frame = 2; frame < ResizeCache::kSteadyFrames; ++frame) {
        EXPECT_EQ(cache.Get(*halves, std::nullopt, 80, 80), nullptr);
        display->Present();
    }
    EXPECT_NE(cache.Get(*halves, std::nullopt, 80, 80), nullptr);

    // Prepare returns its copy straight away. Keeping this pointer is what protects the copy from
    // the sweeps below.
    const TexturePtr held = cache.Prepare(*halves, std::nullopt, 40, 40);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Width(), 40);
    // Runs past the idle limit and two sweep intervals more, so that a sweep falls after the 80 x
    // 80 copy has become idle. The width goes through 10 to 16 and differs from one frame to the
    // next, so these requests add no copies.
    for (std::uint64_t i = 0; i < kIdleFrames + 2 * kSweepFrames; ++i) {
        display->Present();
        EXPECT_EQ(cache.Get(*halves, std::nullopt, 10 + int(i % 7), 10), nullptr);  // a size that never stays
    }
    EXPECT_EQ(cache.Size(), 1u) << "the idle copy went, the held one stayed";
    // The held copy has had no draws yet, so its size must stay for the usual number of frames
    // before Get returns that same copy.
    for (std::uint64_t frame = 1; frame < ResizeCache::kSteadyFrames; ++frame) {
        EXPECT_EQ(cache.Get(*halves, std::nullopt, 40, 40), nullptr);
        display->Present();
    }
    EXPECT_EQ(cache.Get(*halves, std::nullopt, 40, 40), held);
}

}  // namespace
}  // namespace pawpath::sdl

/*
 * Checks how a slider turns its value into a filled part, both as a computed rectangle and as
 * drawn pixels. The bar has a grey background and a green foreground, so the colour near each end
 * tells whether the fill reaches it. Ends draws the UI, saves a capture and reads the two colours
 * back from the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "UiFixture.h"
#include "platform/render/SpriteLoading.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/ui/Slider.h"

namespace pawpath::testing {
namespace {

using sdl::Rgba;

class SliderTest : public UiTest {
protected:
    // The slider already exists as a member, but its sprites need textures, which need the open
    // display.
    void SetUp() override {
        display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
        ASSERT_NE(display, nullptr);
        canvas = std::make_unique<sdl::Canvas>(*display);
        slider.size = {400, 40};
        slider.background = Solid(kGrey);
        slider.foreground = Solid(kGreen);
    }

    // One flat colour, so stretching the 10x10 picture over the bar cannot change what is sampled.
    std::shared_ptr<const Sprite> Solid(Rgba colour) {
        const std::vector<Rgba> pixels(100, colour);
        return MakeSprite(display->CreateTexture(10, 10, pixels), "solid");
    }

    // The colours near the bar's left and right ends (the bar spans x 175..575 at y 667).
    std::pair<Rgba, Rgba> Ends() {
        // Black is neither bar colour, so a bar that was not drawn fails the comparison.
        canvas->Clear({0, 0, 0, 255});
        ui.Draw(*canvas, nullptr, display.get());
        const auto file = dir.Path() / "bar.png";
        EXPECT_TRUE(display->SaveCapture(file.string()));
        sdl::test::Picture picture(file);
        return {picture.At(185, 667), picture.At(565, 667)};
    }

    static constexpr Rgba kGrey{128, 128, 128, 255}, kGreen{0, 200, 0, 255};
    sdl::test::TempDir dir;
    // Declared before the canvas, which is built on it, so that the canvas is destroyed first.
    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Canvas> canvas;
    Slider& slider = Make<Slider>("bar", {});
};

TEST_F(SliderTest, ValuesOutsideZeroToOneDrawFullOrEmpty) {
    struct Case {
        float value;
        float fill;
        Rgba left, right;
    };
    // The drawn fill is held to 0..1, and NaN counts as empty. At 0.5 the fill is 200 wide and
    // covers x 175..375, so the left sample is green and the right one grey.
    const Case cases[] = {
        {-0.5f, 0, kGrey, kGrey},
        {0, 0, kGrey, kGrey},
        {0.5f, 0.5f, kGreen, kGrey},
        {1, 1, kGreen, kGreen},
        {1.7f, 1, kGreen, kGreen},
        {std::numeric_limits<float>::quiet_NaN(), 0, kGrey, kGrey},
    };
    for (const Case& c : cases) {
        slider.value = c.value;
        EXPECT_FLOAT_EQ(slider.DrawnFill(), c.fill) << c.value;
        EXPECT_NEAR(slider.DrawnFillRect().Width(), 400 * c.fill, 1e-3) << c.value;
        const auto [left, right] = Ends();
        EXPECT_TRUE(sdl::test::Near(left, c.left)) << c.value << " left " << sdl::test::ToString(left);
        EXPECT_TRUE(sdl::test::Near(right, c.right)) << c.value << " right " << sdl::test::ToString(right);
    }
}

TEST_F(SliderTest, TheFillSitsInsideItsInset) {
    slider.fillInset = {50, 0, 5, 5};
    slider.value = 1;
    const UIRect fill = slider.DrawnFillRect();
    // The left edge moves from -200 to -150, the right stays at 200, and the height loses 5 twice:
    // 40 - 10 = 30.
    EXPECT_NEAR(fill.xMin, -150, 1e-3);
    EXPECT_NEAR(fill.xMax, 200, 1e-3);
    EXPECT_NEAR(fill.Height(), 30, 1e-3);
    const auto [left, right] = Ends();
    EXPECT_TRUE(sdl::test::Near(left, kGrey)) << sdl::test::ToString(left);  // x 185 is in the left inset
    EXPECT_TRUE(sdl::test::Near(right, kGreen)) << sdl::test::ToString(right);
}

}  // namespace
}  // namespace pawpath::testing

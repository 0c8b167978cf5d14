/*
 * Checks the real drawing of the fade by reading back pixels from a headless display. A test
 * clears the canvas to a known colour, draws through the transition canvas and saves the result as
 * a picture, whose pixels are then compared. The picture is taken after the drawing calls, so it
 * shows their combined effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Resources.h"
#include "screens/SceneTransition.h"

namespace pawpath {
namespace {

using sdl::Rgba;

class SdlTransitionCanvasTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 500;

    // Built from the bottom up, since the transition canvas takes references to the canvas and the
    // resources, which in turn use the display.
    void SetUp() override {
        display_ = sdl::Display::Open({.width = kWidth, .height = kHeight, .headless = true});
        ASSERT_NE(display_, nullptr);
        canvas_ = std::make_unique<sdl::Canvas>(*display_);
        resources_ = std::make_unique<sdl::Resources>(display_.get(), nullptr);
        transition_ = std::make_unique<SdlTransitionCanvas>(*canvas_, *resources_, kWidth, kHeight);
    }

    // Goes through a PNG file in the fixture's temporary folder; a later capture in the same test
    // overwrites the earlier one.
    sdl::test::Picture Capture() {
        const auto file = dir_.Path() / "frame.png";
        EXPECT_TRUE(display_->SaveCapture(file.string()));
        return sdl::test::Picture(file);
    }

    sdl::test::TempDir dir_;
    // Members are destroyed in reverse order, so the display outlives what was built on it.
    std::unique_ptr<sdl::Display> display_;
    std::unique_ptr<sdl::Canvas> canvas_;
    std::unique_ptr<sdl::Resources> resources_;
    std::unique_ptr<SdlTransitionCanvas> transition_;
};

TEST_F(SdlTransitionCanvasTest, OverlayDarkensTheScreenByItsOpacity) {
    struct Case {
        float alpha;
        Rgba expected;
    };
    for (const Case& c : {Case{0.0f, {255, 255, 255, 255}}, Case{0.5f, {127, 127, 127, 255}}, Case{1.0f, {0, 0, 0, 255}}}) {
        // White is restored for each case, otherwise the overlays would add up. Half opacity over
        // 255 gives 127.5, and Near absorbs the rounding.
        canvas_->Clear({255, 255, 255, 255});
        transition_->FillScreen(c.alpha, -1000);
        const sdl::test::Picture picture = Capture();
        ASSERT_TRUE(picture.Loaded());
        // Two opposite corners and the centre show that the overlay reaches the whole screen.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{kWidth / 2, kHeight / 2}})
            EXPECT_TRUE(sdl::test::Near(picture.At(x, y), c.expected))
                << "alpha " << c.alpha << " at " << x << "," << y << ": " << sdl::test::ToString(picture.At(x, y));
    }
}

TEST_F(SdlTransitionCanvasTest, LoadingTextIsWhiteAndCentredOnBlack) {
    canvas_->Clear({90, 160, 60, 255});
    transition_->FillScreen(1, -1000);
    transition_->DrawCentredText(SceneTransition::kLoadingText, SceneTransition::kLoadingFont, 25);
    const sdl::test::Picture picture = Capture();
    ASSERT_TRUE(picture.Loaded());
    const Rgba black{0, 0, 0, 255};
    // The text has to stay in a band of 40 pixels on either side of the middle, rows 210 to 290 of
    // 500.
    EXPECT_EQ(picture.CountNot(black, 0, 0, kWidth, kHeight / 2 - 40), 0) << "nothing above the text";
    EXPECT_EQ(picture.CountNot(black, 0, kHeight / 2 + 40, kWidth, kHeight), 0) << "nothing below it";
    EXPECT_GT(picture.CountNot(black, 0, kHeight / 2 - 40, kWidth, kHeight / 2 + 40), 100);
    const auto [left, right] = picture.InkColumns(black, kHeight / 2 - 40, kHeight / 2 + 40);
    ASSERT_GE(left, 0);
    // The middle of the inked columns may be up to 6 pixels from 150, as glyphs need not fill
    // their own widths evenly.
    EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 6);
    // Smoothed glyph edges blend into the black, so one nearly white pixel is enough to prove the
    // text colour.
    bool white = false;
    for (int x = left; x <= right && !white; ++x)
        for (int y = kHeight / 2 - 40; y < kHeight / 2 + 40 && !white; ++y)
            white = sdl::test::Near(picture.At(x, y), {255, 255, 255, 255}, 10);
    EXPECT_TRUE(white);
}

}  // namespace
}  // namespace pawpath

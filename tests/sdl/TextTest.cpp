#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"

namespace pawpath::sdl {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class SdlText : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = Display::Open({.width = 400, .height = 200, .headless = true});
        ASSERT_NE(display_, nullptr);
        canvas_ = std::make_unique<Canvas>(*display_);
        font_ = Font::Open(test::TestFont());
        ASSERT_NE(font_, nullptr);
    }

    // Draws one frame of text and reads it back.
    std::unique_ptr<test::Picture> Frame(std::string_view text, PointF anchor, TextStyle style) {
        canvas_->Clear(kBlack);
        canvas_->DrawText(*font_, 32, text, anchor, style);
        const auto file = dir_.Path() / "text.png";
        EXPECT_TRUE(display_->SaveCapture(file.string()));
        return std::make_unique<test::Picture>(file);
    }

    test::TempDir dir_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Canvas> canvas_;
    FontPtr font_;
};

// The anchor is the block's left edge, centre or right edge, and the lines inside the block line
// up the same way: the short first line of a two-line block shows it.
TEST_F(SdlText, TextLandsOnTheSideItsAlignmentSays) {
    const int lineHeight = font_->LineHeight(32);
    for (std::string_view text : {"Paws", "I\nWWWW"}) {
        const SizeF size = canvas_->MeasureText(*font_, 32, text);
        const int w = int(size.w);
        for (TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
            const int left = align == TextAlign::Left ? 200 : align == TextAlign::Centre ? 200 - w / 2 : 200 - w;
            auto picture = Frame(text, {200, 50}, {.colour = kWhite, .align = align});
            const int total = picture->CountNot(kBlack, 0, 0, 400, 200);
            const std::string what = std::string(text) + " aligned " + std::to_string(int(align));
            EXPECT_GT(total, 30) << what;
            EXPECT_EQ(picture->CountNot(kBlack, left - 1, 50, left + w + 2, 50 + int(size.h) + 1), total) << what;
            const auto [inkFrom, inkTo] = picture->InkColumns(kBlack, 50, 50 + lineHeight);
            const int expected = align == TextAlign::Left ? inkFrom : align == TextAlign::Centre ? (inkFrom + inkTo) / 2 : inkTo;
            EXPECT_NEAR(expected, 200, 6) << what << ": first line ink " << inkFrom << ".." << inkTo;
        }
    }
}

TEST_F(SdlText, UnchangedTextIsRenderedOnce) {
    for (int frame = 0; frame < 5; ++frame) {
        canvas_->DrawText(*font_, 32, "Score 120", {10, 10}, {.colour = kWhite});
    }
    EXPECT_EQ(canvas_->TextRenders(), 1u);
    canvas_->DrawText(*font_, 32, "Score 120", {10, 10}, {.colour = {255, 0, 0, 255}});  // colour is a tint
    canvas_->MeasureText(*font_, 32, "Score 120");
    EXPECT_EQ(canvas_->TextRenders(), 1u);
    canvas_->DrawText(*font_, 32, "Score 130", {10, 10}, {.colour = kWhite});
    canvas_->DrawText(*font_, 24, "Score 130", {10, 10}, {.colour = kWhite});
    EXPECT_EQ(canvas_->TextRenders(), 3u);
}

TEST_F(SdlText, ColourTintsTheGlyphs) {
    auto picture = Frame("Bat", {20, 20}, {.colour = {255, 0, 0, 255}});
    int red = 0;
    for (int y = 20; y < 70; ++y) {
        for (int x = 20; x < 120; ++x) {
            const Rgba p = picture->At(x, y);
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
            if (p.r > 200) ++red;
        }
    }
    EXPECT_GT(red, 20);
}

TEST_F(SdlText, LineBreaksAndWrappingMakeTheBlockTaller) {
    const SizeF one = canvas_->MeasureText(*font_, 32, "cat dog");
    const SizeF broken = canvas_->MeasureText(*font_, 32, "cat\ndog");
    const SizeF wrapped = canvas_->MeasureText(*font_, 32, "cat dog", {.wrapWidth = int(one.w) - 10});
    EXPECT_GE(broken.h, one.h * 1.8f);
    EXPECT_LT(broken.w, one.w);
    EXPECT_GE(wrapped.h, one.h * 1.8f);
    EXPECT_LE(wrapped.w, one.w - 10);
    EXPECT_EQ(canvas_->MeasureText(*font_, 32, "").w, 0);
}

// A number counting up is set from its digits' renders: a new value rasterises nothing. Each
// digit follows the one before as the font sets that pair (its kerning too, "74"); whole-pixel
// steps may leave a long number a pixel or two off the whole render; the ink is the same.
TEST_F(SdlText, NumbersAreSetFromTheirDigitsAndLookLikeTheWholeRender) {
    for (int value = 10; value < 100; ++value) canvas_->DrawText(*font_, 32, std::to_string(value), {10, 10}, {.colour = kWhite});
    EXPECT_LE(canvas_->TextRenders(), 10u);

    TTF_Font* face = font_->AtSize(32);
    ASSERT_NE(face, nullptr);
    std::vector<std::string> numbers{"1234567890", "1111", "7474", "9000"};
    for (char a = '0'; a <= '9'; ++a) {
        for (char b = '0'; b <= '9'; ++b) numbers.push_back({a, b});
    }
    for (const std::string& number : numbers) {
        SDL_Surface* whole = TTF_RenderUTF8_Blended(face, number.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(whole, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(whole);
        ASSERT_NE(argb, nullptr);
        long long wholeInk = 0;
        int wholeFrom = argb->w, wholeTo = -1;
        for (int y = 0; y < argb->h; ++y) {
            for (int x = 0; x < argb->w; ++x) {
                const Uint32 alpha = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] >> 24;
                wholeInk += alpha;
                if (alpha > 0) wholeFrom = std::min(wholeFrom, x), wholeTo = std::max(wholeTo, x);
            }
        }
        const int wholeHeight = argb->h;
        SDL_FreeSurface(argb);

        const SizeF size = canvas_->MeasureText(*font_, 32, number);
        EXPECT_EQ(int(size.h), wholeHeight) << number;
        auto picture = Frame(number, {20, 20}, {.colour = kWhite});
        long long ink = 0;
        for (int y = 20; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) ink += picture->At(x, y).r;
        }
        // The ink starts where the whole render's does and ends within a pixel of it (and a pixel
        // more per five digits: the whole render adds fractional advances up).
        const auto [from, to] = picture->InkColumns(kBlack, 20, 200);
        EXPECT_EQ(from - 20, wholeFrom) << number;
        EXPECT_LE(std::abs(to - 20 - wholeTo), 1 + int(number.size()) / 5) << number;
        EXPECT_LT(to, 20 + int(size.w)) << number;
        EXPECT_NEAR(double(ink), double(wholeInk), 0.01 * double(wholeInk)) << number;
    }
}

TEST(SdlFont, UnreadableFileIsNamedInAnErrorLine) {
    test::TempDir dir;
    const auto file = dir.Path() / "broken.ttf";
    test::WriteWav(file, 0.01);
    Log::Capture log;
    EXPECT_EQ(Font::Open(file), nullptr);
    EXPECT_TRUE(test::HasErrorStartingWith(log, "Font could not be read: " + file.string()));
}

}  // namespace
}  // namespace pawpath::sdl

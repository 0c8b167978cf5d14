/*
 * Checks the software picture code of the SDL platform: shrinking and growing pictures, blending
 * rows and turned pictures onto a frame, and reading PNG files row by row. The blends are held to
 * two kinds of reference: formulas in doubles, matched within a small tolerance, and one-pixel
 * paths in floats, matched bit for bit. Pixels travel as Rgba values or as 32-bit words with alpha
 * in the top byte, and FromArgb turns the second into the first for comparing and printing. The
 * random tests seed their generators with fixed numbers, so a failing trial comes up again on the
 * next run. WritePngOfType makes PNG files of several kinds and hands back the pixels a reader
 * should give.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/Blend.h"
#include "platform/sdl/TransformedBlend.h"
#include "platform/sdl/PictureFile.h"
#include "platform/sdl/Resampler.h"

namespace pawpath::sdl {
namespace {
namespace fs = std::filesystem;

using test::kBlack;
using test::kBlue;
using test::kRed;
using test::kWhite;
using test::ToString;

// The colour under the zero alpha is black, so averaging it in without weighing by alpha would
// visibly darken its neighbours.
constexpr Rgba kClear{0, 0, 0, 0};

// Unpacks a word laid out as alpha, red, green, blue from the top byte down: 0xff3366cc becomes
// {51, 102, 204, 255}. The narrowing casts drop the higher bits, so no masks are needed.
Rgba FromArgb(std::uint32_t p) {
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
}

// What one run of the resampler gave. The flags start at the values that hold if the sink is never
// called, so a refused region leaves pixels zeroed and inOrder true; check valid or done before
// trusting the rest.
struct Resampled {
    std::vector<Rgba> pixels;
    bool valid = false;
    // Stays false when the region is refused or when pushing ended before the whole output was
    // made.
    bool done = false;
    // Turns false for good once a batch of rows does not start just where the one before it ended.
    bool inOrder = true;
    PixelFacts facts;
};

// A w x h picture pushed row by row through a resampler to outW x outH.
Resampled Resample(int w, int h, const std::vector<Rgba>& source, RectF region, int outW, int outH) {
    Resampled out;
    // Sized before the resampler exists, because the sink writes into it by index and never grows
    // it.
    out.pixels.resize(std::size_t(outW * outH));
    int expectedRow = 0;
    // The sink gets the first output row of a batch, the number of rows in it and their pixels
    // packed without gaps. With outW 4, a batch starting at row 2 is stored from index 8 on. The
    // lambda holds out and expectedRow by reference, so both must outlive the resampler.
    Resampler r(w, h, region, outW, outH, [&](int y, int rows, const std::uint32_t* p) {
        out.inOrder = out.inOrder && y == expectedRow;
        for (int i = 0; i < rows * outW; ++i) out.pixels[std::size_t(y * outW + i)] = FromArgb(p[i]);
        expectedRow = y + rows;
        return true;
    });
    out.valid = r.Valid();
    for (int y = 0; y < h; ++y) {
        // Push takes the row as bytes, so this relies on Rgba being four bytes in the order red,
        // green, blue, alpha, with no padding. A false return means no more rows are wanted, which
        // also ends the loop for a refused region.
        if (!r.Push(y, reinterpret_cast<const std::uint8_t*>(&source[std::size_t(y * w)]))) break;
    }
    out.done = r.Done();
    out.facts = r.Facts();
    return out;
}

RectF Whole(int w, int h) { return {0, 0, float(w), float(h)}; }

TEST(SdlResampler, ShrinksByAveragingGrowsLinearlyAndKeepsColoursUnderTransparency) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<Rgba> source;
        RectF region;
        int outW, outH;
        std::vector<Rgba> expected;
    };
    // The expected values follow from coverage. Halving: the left block holds one red and three
    // blue pixels, so red is 255 / 4 = 64 and blue 191. Transparent neighbour: alpha averages to
    // 128 while red stays 255, since the clear pixel has no weight. Growing 2 to 4: output centres
    // fall at source positions -0.25, 0.25, 0.75 and 1.25 counted from the first pixel's centre,
    // giving black, 64, 191 and white with the ends held. Two thirds: the first output pixel
    // covers one red pixel and half a blue one, so red is 255 / 1.5 = 170.
    const Case cases[] = {
        {"at its size it is unchanged", 3, 1, {kRed, kBlue, kWhite}, Whole(3, 1), 3, 1, {kRed, kBlue, kWhite}},
        {"halving averages each block", 4, 2, {kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}, Whole(4, 2), 2, 1,
         {{64, 0, 191, 255}, kBlue}},
        {"a transparent neighbour leaves the colour pure", 2, 1, {kRed, kClear}, Whole(2, 1), 1, 1, {{255, 0, 0, 128}}},
        {"a region is taken alone", 4, 1, {kRed, kBlue, kWhite, kBlack}, {2, 0, 2, 1}, 2, 1, {kWhite, kBlack}},
        {"growing mixes the nearest two", 2, 1, {kBlack, kWhite}, Whole(2, 1), 4, 1,
         {kBlack, {64, 64, 64, 255}, {191, 191, 191, 255}, kWhite}},
        {"two thirds cover whole and part pixels", 3, 1, {kRed, kBlue, kBlue}, Whole(3, 1), 2, 1,
         {{170, 0, 85, 255}, kBlue}},
    };
    for (const Case& c : cases) {
        const Resampled out = Resample(c.w, c.h, c.source, c.region, c.outW, c.outH);
        // Stops at the first unfinished case, as its pixels would be zeros and the comparisons
        // below would only add noise.
        ASSERT_TRUE(out.done) << c.name;
        EXPECT_TRUE(out.inOrder) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // One step of slack per channel lets the resampler round halves such as 127.5 either
            // way.
            EXPECT_TRUE(test::Near(out.pixels[i], c.expected[i], 1))
                << c.name << " pixel " << i << ": " << ToString(out.pixels[i]) << " not " << ToString(c.expected[i]);
        }
    }
}

TEST(SdlResampler, TellsOpaqueAndOneColourRegions) {
    struct Case {
        std::vector<Rgba> source;
        RectF region;
        bool opaque;
        bool uniform;
    };
    // The third case differs from the first by a single step of alpha in one pixel, which must be
    // enough to lose both facts. In the last case columns alternate red and blue, so a region one
    // pixel wide sees red alone.
    const Case cases[] = {
        {{kRed, kRed, kRed, kRed}, Whole(2, 2), true, true},
        {{kRed, kRed, kRed, kBlue}, Whole(2, 2), true, false},
        {{kRed, kRed, kRed, {255, 0, 0, 254}}, Whole(2, 2), false, false},
        {{kRed, kBlue, kRed, kBlue}, {0, 0, 1, 2}, true, true},  // only the left column is looked at
    };
    for (const Case& c : cases) {
        const Resampled out = Resample(2, 2, c.source, c.region, 1, 1);
        ASSERT_TRUE(out.done);
        EXPECT_EQ(out.facts.opaque, c.opaque) << ToString(c.source[3]);
        EXPECT_EQ(out.facts.uniform.has_value(), c.uniform) << ToString(c.source[3]);
    }
    // The loop only asks whether a single colour was found; this asks that it is the right one.
    EXPECT_EQ(Resample(2, 2, {kRed, kRed, kRed, kRed}, Whole(2, 2), 1, 1).facts.uniform, kRed);
}

// What the canvas may leave undrawn: a turned picture beyond its ink, and what lies under the
// opaque body of a picture with soft edges. Both are told in the output's pixels and must never
// claim a pixel that is not so (the canvas would then leave wrong pixels on the screen).
TEST(SdlResampler, TellsHowFarTheInkReachesAndTheOpaqueBody) {
    // A 40 x 40 disc of radius 12 about the centre: ink within 12 pixels, an opaque square inside.
    std::vector<Rgba> disc(40 * 40, kClear);
    // A 40 x 30 panel whose four 6-pixel corners are cut off and whose border pixel is soft.
    std::vector<Rgba> panel(40 * 30, kRed);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Distances are taken from pixel centres to the picture's middle at (20, 20). Pixel 19
            // has its centre at 19.5, so the disc is the same on both sides.
            const float dx = float(x) + 0.5f - 20, dy = float(y) + 0.5f - 20;
            if (dx * dx + dy * dy <= 144) disc[std::size_t(y * 40 + x)] = kBlue;
        }
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The corner test comes before the edge test, so border pixels within a corner are
            // clear and not half opaque. What stays opaque still holds a rectangle of columns 6 to
            // 33 and rows 1 to 28, which is 28 x 28 = 784 of the 1200 pixels.
            const bool corner = (x < 6 || x >= 34) && (y < 6 || y >= 24);
            const bool edge = x == 0 || y == 0 || x == 39 || y == 29;
            if (corner) panel[std::size_t(y * 40 + x)] = kClear;
            else if (edge) panel[std::size_t(y * 40 + x)] = {255, 0, 0, 128};
        }
    }
    struct Case {
        const char* name;
        const std::vector<Rgba>* source;
        int w, h, outW, outH;
    };
    const std::vector<Rgba> opaque(16 * 16, kRed);
    // The last case scales the two sides differently, 2.5 times across and 1.5 times down, so a
    // radius or core worked out from one scale alone would fail.
    const Case cases[] = {
        {"a disc at its size", &disc, 40, 40, 40, 40},
        {"a disc halved", &disc, 40, 40, 20, 20},
        {"a panel at its size", &panel, 40, 30, 40, 30},
        {"a panel grown and stretched", &panel, 40, 30, 100, 45},
    };
    for (const Case& c : cases) {
        const Resampled out = Resample(c.w, c.h, *c.source, Whole(c.w, c.h), c.outW, c.outH);
        ASSERT_TRUE(out.done) << c.name;
        const PixelFacts& f = out.facts;
        // A negative radius means that none was worked out, so it must be ruled out before the
        // radius is used as a bound.
        ASSERT_GE(f.inkRadius, 0) << c.name;
        const PixelRect& core = f.opaqueCore;
        // An empty core would pass the pixel checks below without testing anything.
        ASSERT_GT(core.w, 0) << c.name;
        ASSERT_GT(core.h, 0) << c.name;
        // A panel's core is a good part of it (its soft border and corners left out) ...
        if (c.source == &panel) EXPECT_GT(core.w * core.h * 3, c.outW * c.outH) << c.name;
        for (int y = 0; y < c.outH; ++y) {
            for (int x = 0; x < c.outW; ++x) {
                const Rgba p = out.pixels[std::size_t(y * c.outW + x)];
                // Offsets run from the output's middle to the pixel's centre, in output pixels.
                // For a 20 x 20 output the pixel at (19, 10) gives dx 9.5 and dy 0.5.
                const float dx = float(x) + 0.5f - float(c.outW) / 2, dy = float(y) + 0.5f - float(c.outH) / 2;
                // ... every pixel with ink lies within the radius, and the core is all opaque.
                if (p.a > 0) EXPECT_LE(std::hypot(dx, dy), f.inkRadius) << c.name << " at " << x << "," << y;
                // The core is half open: a core at x 6 with width 28 takes in columns 6 to 33 and
                // not 34.
                const bool inCore = x >= core.x && x < core.x + core.w && y >= core.y && y < core.y + core.h;
                if (inCore) EXPECT_EQ(p.a, 255) << c.name << " at " << x << "," << y;
            }
        }
    }
    // A picture opaque throughout needs neither: it is copied whole.
    const Resampled plain = Resample(16, 16, opaque, Whole(16, 16), 8, 8);
    // A negative radius and a zero-width core are how the facts say that there is nothing to tell.
    EXPECT_LT(plain.facts.inkRadius, 0);
    EXPECT_EQ(plain.facts.opaqueCore.w, 0);
}

TEST(SdlResampler, RefusesRegionsOutsideThePictureAndStopsWhenTheSinkDoes) {
    const std::vector<Rgba> source(16, kRed);
    // The regions start left of the picture, run past its right side (3 + 2 is more than 4) and
    // have no width. Resample still pushes a row into each refused resampler, so Push must cope
    // with one that is not valid.
    for (RectF bad : {RectF{-1, 0, 2, 2}, RectF{3, 0, 2, 2}, RectF{0, 0, 0, 2}}) {
        const Resampled out = Resample(4, 4, source, bad, 2, 2);
        EXPECT_FALSE(out.valid);
        EXPECT_FALSE(out.done);
    }
    int calls = 0;
    // Returns false on the first call already, as 1 is not above 100. A resampler that went on
    // calling after a refusal would still be told no for the next 99 calls.
    Resampler refusing(4, 4, Whole(4, 4), 4, 4, [&](int, int, const std::uint32_t*) { return ++calls > 100; });
    bool more = true;
    // Each push hands over the first row of the source again, which is enough as the picture is
    // red throughout.
    for (int y = 0; y < 4 && more; ++y) more = refusing.Push(y, reinterpret_cast<const std::uint8_t*>(&source[0]));
    EXPECT_FALSE(more);
    EXPECT_FALSE(refusing.Done());
}

// The straight formula in doubles, against which the four-at-a-time blend is checked.
std::uint32_t ReferenceBlend(std::uint32_t d, std::uint32_t s, Rgba tint) {
    auto channel = [](std::uint32_t p, int shift) { return double((p >> shift) & 0xff); };
    const double sa = channel(s, 24) * tint.a / 255.0;
    // Blue comes first because the loop below takes channel c from bit 8 * c, and blue sits in the
    // lowest byte.
    const double tints[] = {tint.b / 255.0, tint.g / 255.0, tint.r / 255.0};
    std::uint32_t out = std::uint32_t(std::lround(sa + channel(d, 24) * (255 - sa) / 255.0)) << 24;
    for (int c = 0; c < 3; ++c) {
        const double sc = channel(s, 8 * c) * tints[c];
        out |= std::uint32_t(std::lround((sc * sa + channel(d, 8 * c) * (255 - sa)) / 255.0)) << (8 * c);
    }
    return out;
}

TEST(SdlBlend, RowsOfAnyLengthMatchTheStraightFormula) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> any;
    for (const Rgba tint : {kWhite, Rgba{200, 100, 50, 128}}) {
        // Lengths 0 to 9 cover an empty row, rows shorter than a group of four, whole groups, and
        // groups with one to three pixels left over.
        for (int count = 0; count <= 9; ++count) {
            std::vector<std::uint32_t> dst(static_cast<std::size_t>(count)), src(static_cast<std::size_t>(count));
            for (auto& p : dst) p = any(random);
            for (auto& p : src) p = any(random);
            // Only the alpha is cleared and the random colour stays, so a blend that lets the
            // colour of a clear pixel through is caught.
            if (count > 2) src[1] &= 0x00ffffff;  // transparent
            if (count > 3) src[2] |= 0xff000000;  // opaque
            std::vector<std::uint32_t> blended = dst;
            BlendRow(blended.data(), src.data(), count, tint);
            for (int i = 0; i < count; ++i) {
                const Rgba got = FromArgb(blended[std::size_t(i)]);
                const Rgba want = FromArgb(ReferenceBlend(dst[std::size_t(i)], src[std::size_t(i)], tint));
                EXPECT_TRUE(test::Near(got, want, 1)) << count << " pixels, #" << i << ": " << ToString(got) << " not "
                                                      << ToString(want);
            }
        }
    }
}

// The bilinear sample in doubles, weighed by alpha, against which the canvas's own turned and
// scaled blend is checked: a picture with flat areas, see-through parts and sharp edges, at
// angles, mirrored and scaled, over a frame of noise.
std::uint32_t ReferenceSample(const std::vector<std::uint32_t>& pic, int w, int h, double u, double v) {
    // Written as a negated "inside" test so that a NaN coordinate also counts as outside; the
    // comparisons are false for NaN, and turning the test round would let it through to the floor
    // calls.
    if (!(u >= 0 && v >= 0 && u < w && v < h)) return 0;
    // Pixel centres lie at halves, so u 0.5 is exactly pixel 0. With u 1 between an opaque red
    // pixel and a clear one, x is 0.5 and both weigh half: alpha comes to 127.5, rounded to 128,
    // and red stays 255.
    const double x = u - 0.5, y = v - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double a = 0, c[3] = {0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            // Clamping repeats the border pixels, so the outer half pixel of the picture takes its
            // own colour and does not fade out.
            const std::uint32_t p = pic[std::size_t(std::clamp(y0 + j, 0, h - 1) * w + std::clamp(x0 + i, 0, w - 1))];
            const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy) * double(p >> 24);
            a += weight;
            for (int k = 0; k < 3; ++k) c[k] += weight * double((p >> (8 * k)) & 0xff);
        }
    }
    // With no alpha there is no colour to recover, and the division below would be by zero.
    if (a <= 0) return 0;
    std::uint32_t out = std::uint32_t(std::lround(a)) << 24;
    for (int k = 0; k < 3; ++k) out |= std::uint32_t(std::lround(c[k] / a)) << (8 * k);
    return out;
}

TEST(SdlBlend, TurnedAndScaledBlendMatchesTheStraightFormula) {
    constexpr int w = 24, h = 16, frameSide = 64;
    std::vector<std::uint32_t> pic(std::size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = x < 8 ? 0xff3366ccu : x < 16 ? 0x80ff8800u : 0x00000000u;  // flat, half, clear
            // The opaque row and column cut through the flat, half and clear parts, so each has
            // sharp edges to sample across. The ramps stay within a byte: 23 * 10 = 230 and 15 *
            // 15 = 225.
            if (y == 5 || x == 11) p = 0xff000000u | std::uint32_t(x * 10) << 16 | std::uint32_t(y * 15);  // edges
            pic[std::size_t(y * w + x)] = p;
        }
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> any;
    std::vector<std::uint32_t> noise(std::size_t(frameSide * frameSide));
    for (auto& p : noise) p = any(random) | 0xff000000u;
    struct Case {
        RectF area;
        float degrees;
        int flip;
    };
    // The first case is unscaled and on whole pixels, the second stretched and off the grid; the
    // others add a quarter turn, a slanted mirrored turn, and a half turn with flip bits and a
    // narrow, tall area.
    for (const Case& k : {Case{{10, 12, 24, 16}, 0, 0}, Case{{10.3f, 12.7f, 37, 21}, 0, 0}, Case{{20, 20, 24, 16}, 90, 0},
                          Case{{15.5f, 9.25f, 30, 20}, -33, int(Flip::Horizontal)}, Case{{8, 8, 17, 40}, 180, 3}}) {
        std::vector<std::uint32_t> frame = noise;
        const PixelsOut out{frame.data(), frameSide, {0, 0, frameSide, frameSide}};
        BlendTransformed(out, {pic.data(), w, w, h}, k.area, k.degrees, k.flip, kWhite);
        const double turn = k.degrees * 3.14159265358979 / 180.0, c = std::cos(turn), s = std::sin(turn);
        const double cx = k.area.x + k.area.w / 2.0, cy = k.area.y + k.area.h / 2.0;
        int changed = 0;
        for (int y = 0; y < frameSide; ++y) {
            for (int x = 0; x < frameSide; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // Goes backwards from a frame pixel to the picture: the offset from the area's
                // middle is turned back by the angle, moved to the area's corner and scaled to
                // picture pixels. For area {20, 20, 24, 16} at 90 degrees the middle is (32, 28),
                // so frame pixel (39, 27) has offset (7.5, -0.5) and gives u 11.5 and v 0.5, the
                // centre of picture pixel (11, 0). The picture's top thus ends up on the right, a
                // clockwise turn.
                double u = (dx * c + dy * s + k.area.w / 2.0) * w / k.area.w;
                double v = (-dx * s + dy * c + k.area.h / 2.0) * h / k.area.h;
                // Mirroring is applied after turning back, in the picture's own coordinates, so
                // the picture is mirrored first and then turned. The other order would give a
                // different result at slanted angles.
                if (k.flip & int(Flip::Horizontal)) u = w - u;
                if (k.flip & int(Flip::Vertical)) v = h - v;
                const std::uint32_t before = noise[std::size_t(y * frameSide + x)];
                const std::uint32_t want = ReferenceBlend(before, ReferenceSample(pic, w, h, u, v), kWhite);
                const std::uint32_t got = frame[std::size_t(y * frameSide + x)];
                changed += got != before;
                EXPECT_TRUE(test::Near(FromArgb(got), FromArgb(want), 2))
                    << k.degrees << " degrees at (" << x << ", " << y << "): " << ToString(FromArgb(got)) << " not "
                    << ToString(FromArgb(want));
            }
        }
        // If an area missed the frame, got and want would both be the untouched noise and the
        // comparison would prove nothing.
        EXPECT_GT(changed, 100) << k.degrees;
    }
}

// A row blended whole lands the same bits as each of its pixels blended alone (which takes the
// one-pixel path): runs that are see-through, opaque, mixed, at any offset, tinted or not.
TEST(SdlBlend, RowsLandTheSameBitsAsTheirPixelsOneByOne) {
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> any;
    // The second tint keeps the colours but takes an opaque source down to alpha 254, so shortcuts
    // for opaque pixels no longer apply. The third changes the colours and leaves alpha alone.
    for (const Rgba tint : {kWhite, Rgba{255, 255, 255, 254}, Rgba{200, 100, 50, 255}}) {
        for (int trial = 0; trial < 200; ++trial) {
            const int count = int(any(random) % 40);
            std::vector<std::uint32_t> dst(static_cast<std::size_t>(count)), src(static_cast<std::size_t>(count));
            const std::uint32_t kind = any(random) % 3;  // opaque runs, clear runs, anything
            for (auto& p : src) {
                p = any(random);
                // About three pixels in four are forced, so rows hold runs of one kind broken by
                // odd pixels, and a group of four may be uniform or mixed.
                if (kind == 0 && any(random) % 4 != 0) p |= 0xff000000u;
                if (kind == 1 && any(random) % 4 != 0) p &= 0x00ffffffu;
            }
            for (auto& p : dst) p = any(random);
            std::vector<std::uint32_t> whole = dst, single = dst;
            BlendRow(whole.data(), src.data(), count, tint);
            // A count of 1 can never fill a group, so each pixel is blended without neighbours to
            // influence it.
            for (int i = 0; i < count; ++i) BlendRow(&single[std::size_t(i)], &src[std::size_t(i)], 1, tint);
            // Exact equality, with no tolerance: differing by one step would make the result
            // depend on where a row is cut.
            ASSERT_EQ(whole, single) << count << " pixels, tint alpha " << int(tint.a);
        }
    }
}

// The turned and scaled blend samples four pixels at a time; each must come out as the one-pixel
// bilinear sample in floats gives it (the same operations in the same order), bit for bit, or a
// frame would change with how it is split.
std::uint32_t OnePixelSample(const std::vector<std::uint32_t>& pic, int w, int h, float u, float v) {
    if (!(u >= 0 && v >= 0 && u < float(w) && v < float(h))) return 0;
    const float x = u - 0.5f, y = v - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Both neighbours are clamped separately. At the left border x0 is -1 and both columns become
    // 0; at the right border both become w - 1.
    const int xs[2] = {std::clamp(x0, 0, w - 1), std::clamp(x0 + 1, 0, w - 1)};
    const int ys[2] = {std::clamp(y0, 0, h - 1), std::clamp(y0 + 1, 0, h - 1)};
    const auto at = [&](int i, int j) { return pic[std::size_t(ys[j] * w + xs[i])]; };
    const std::uint32_t p = at(0, 0);
    // Four equal pixels are returned as they are, without going through the weights, so no
    // rounding can shift a flat colour. If they are clear the result is 0, whatever colour bits
    // they carry.
    if (p == at(1, 0) && p == at(0, 1) && p == at(1, 1)) return (p >> 24) ? p : 0;
    const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
    float a = 0, r = 0, g = 0, b = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t q = at(i, j);
            const float weight = wx[i] * wy[j] * float(q >> 24);
            a += weight;
            r += weight * float((q >> 16) & 0xff);
            g += weight * float((q >> 8) & 0xff);
            b += weight * float(q & 0xff);
        }
    }
    if (a <= 0) return 0;
    // Multiplying by the reciprocal can round differently from dividing by a, so it must stay this
    // way for the bits to agree.
    const float perAlpha = 1 / a;
    // Adding a half before the cast cuts off the fraction makes this rounding to nearest. The
    // clamp keeps 255.5 from becoming 256, which would spill into the next channel once shifted.
    const auto channel = [perAlpha](float c) { return std::uint32_t(std::clamp(c * perAlpha + 0.5f, 0.0f, 255.0f)); };
    return std::uint32_t(std::clamp(a + 0.5f, 0.0f, 255.0f)) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

TEST(SdlBlend, TurnedAndScaledBlendLandsTheOnePixelSampleBitForBit) {
    constexpr int frameSide = 80;
    std::mt19937 random(17);
    std::uniform_int_distribution<std::uint32_t> any;
    // Areas may start up to 12 pixels before the frame and reach well past its 80 pixels, and
    // sides go below one pixel, so areas partly outside and tiny areas both occur.
    std::uniform_real_distribution<float> place(-12, 70), side(0.7f, 70), turn(-200, 200);
    long long compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int w = 1 + int(any(random) % 30), h = 1 + int(any(random) % 30);
        std::vector<std::uint32_t> pic(std::size_t(w * h));
        for (auto& p : pic) {
            const std::uint32_t kind = any(random) % 4;  // clear, a flat colour, half see-through, noise
            p = kind == 0 ? 0u : kind == 1 ? 0xff3366ccu : kind == 2 ? 0x80ff8800u : any(random);
        }
        const RectF area{place(random), place(random), side(random), side(random)};
        // Negative zero is listed apart because it compares equal to zero but gives a sine of
        // negative zero, and upright drawing must not change with that sign. The random angle is
        // drawn on every trial, chosen or not.
        const float choices[] = {0.0f, -0.0f, 90.0f, -90.0f, turn(random)};
        const float degrees = choices[any(random) % 5];
        const int flip = int(any(random) % 4);
        const Rgba tint = any(random) % 2 ? kWhite : Rgba{255, 200, 100, 180};
        const int cx0 = int(any(random) % 40), cy0 = int(any(random) % 40);
        // The size is drawn from what is left after the corner, so the clip is never empty and
        // never leaves the frame: from corner 39 the width is 1 to 41 and ends at 80 at most.
        const PixelRect clip{cx0, cy0, 1 + int(any(random) % std::uint32_t(frameSide - cx0)),
                             1 + int(any(random) % std::uint32_t(frameSide - cy0))};
        std::vector<std::uint32_t> frame(std::size_t(frameSide * frameSide));
        for (auto& p : frame) p = any(random);
        std::vector<std::uint32_t> want = frame;
        BlendTransformed({frame.data(), frameSide, clip}, {pic.data(), w, w, h}, area, degrees, flip, tint);

        const float radians = degrees * 3.14159265358979f / 180.0f, c = std::cos(radians), s = std::sin(radians);
        const float cx = area.x + area.w / 2, cy = area.y + area.h / 2;
        // The scale is worked out once and multiplied in. Writing it as times w, divided by
        // area.w, as the test in doubles does, could round differently and break the exact match.
        const float ku = float(w) / area.w, kv = float(h) / area.h;
        for (int y = clip.y; y < clip.y + clip.h; ++y) {
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
                float u = (lx + area.w / 2) * ku, v = (ly + area.h / 2) * kv;
                if (flip & int(Flip::Horizontal)) u = float(w) - u;
                if (flip & int(Flip::Vertical)) v = float(h) - v;
                const std::uint32_t sample = OnePixelSample(pic, w, h, u, v);
                // Uses the real one-pixel blend and not ReferenceBlend, whose doubles may differ
                // by a step. This keeps the comparison about the sampling alone.
                BlendRow(&want[std::size_t(y * frameSide + x)], &sample, 1, tint);
                ++compared;
            }
        }
        // Compares the whole frame, so a pixel written outside the clip fails too, as want keeps
        // the old noise there.
        ASSERT_EQ(frame, want) << "area " << area.x << ", " << area.y << " " << area.w << "x" << area.h << " at "
                               << degrees << " degrees, flip " << flip << ", picture " << w << "x" << h;
    }
    EXPECT_GT(compared, 100000);
}

// A picture held as runs is sampled from its rows, read as they are needed: drawn upright at any
// scale, mirrored or not, within any clip, across chunk boundaries, it must land the very bits
// its pixels land; and each row it reads is one the sample needs.
TEST(SdlBlend, APictureGivenByItsRowsLandsTheBitsOfItsPixels) {
    constexpr int frameW = 700, frameH = 60;
    std::mt19937 random(23);
    std::uniform_int_distribution<std::uint32_t> any;
    struct Source {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        int outside = 0;  // reads past the picture
    };
    // Stands in for a picture that hands out part of a row on request. The context arrives as a
    // pointer to const, but the Source objects behind it are not const, so the cast to count stray
    // reads is allowed.
    const auto read = [](const void* context, int y, int x, int count, std::uint32_t* out) {
        auto& source = *static_cast<Source*>(const_cast<void*>(context));
        if (y < 0 || y >= source.height || x < 0 || count < 0 || x + count > source.width) {
            ++source.outside;
            // Leaves the output buffer as it was; the count is enough to fail the test, and
            // copying would read past the vector.
            return;
        }
        std::copy_n(source.pixels.begin() + std::ptrdiff_t(y * source.width + x), count, out);
    };
    long long changed = 0;
    for (int trial = 0; trial < 120; ++trial) {
        Source source;
        source.width = 1 + int(any(random) % 600);
        source.height = 1 + int(any(random) % 40);
        source.pixels.resize(std::size_t(source.width * source.height));
        for (auto& p : source.pixels) {
            const std::uint32_t kind = any(random) % 4;  // clear, a flat colour, half see-through, noise
            p = kind == 0 ? 0u : kind == 1 ? 0xff3366ccu : kind == 2 ? 0x80ff8800u : any(random);
        }
        std::uniform_real_distribution<float> x(-100, 600), y(-20, 50), w(0.5f, 900), h(0.5f, 80);
        const RectF area{x(random), y(random), w(random), h(random)};
        const int flip = int(any(random) % 4);
        const float degrees = any(random) % 2 ? 0.0f : -0.0f;
        const Rgba tint = any(random) % 2 ? kWhite : Rgba{255, 200, 100, 180};
        const int cx0 = int(any(random) % 400), cy0 = int(any(random) % 30);
        const PixelRect clip{cx0, cy0, 1 + int(any(random) % std::uint32_t(frameW - cx0)),
                             1 + int(any(random) % std::uint32_t(frameH - cy0))};
        std::vector<std::uint32_t> frame(std::size_t(frameW * frameH));
        for (auto& p : frame) p = any(random);
        std::vector<std::uint32_t> fromRows = frame;
        // The pixel path draws first and serves as the reference; the tests above tie it to the
        // formulas.
        BlendTransformed({frame.data(), frameW, clip}, {source.pixels.data(), source.width, source.width, source.height},
                         area, degrees, flip, tint);
        // Room for two picture rows, as many as one bilinear sample spans. The filling is not
        // zero, so a pixel used before it was read shows up as a wrong colour and does not pass
        // for a clear one.
        std::vector<std::uint32_t> scratch(2 * std::size_t(source.width), 0xdeadbeefu);
        // No pixels and no stride: the picture can only be reached through readRow, which needs
        // context and scratch set as well.
        PixelsIn rows{nullptr, 0, source.width, source.height};
        rows.readRow = read;
        rows.context = &source;
        rows.scratch = scratch.data();
        // frame has already been drawn on by now, so the noise has to be kept from fromRows before
        // it is blended too; changed is counted against it.
        const std::vector<std::uint32_t> before = fromRows;
        BlendTransformed({fromRows.data(), frameW, clip}, rows, area, degrees, flip, tint);
        ASSERT_EQ(fromRows, frame) << "area " << area.x << ", " << area.y << " " << area.w << "x" << area.h << ", flip "
                                   << flip << ", picture " << source.width << "x" << source.height;
        EXPECT_EQ(source.outside, 0);
        for (std::size_t i = 0; i < frame.size(); ++i) changed += frame[i] != before[i];
    }
    EXPECT_GT(changed, 100000);
    // Turned, a picture given by its rows is not drawn (its samples need pixels anywhere).
    Source source{std::vector<std::uint32_t>(16, 0xff3366ccu), 4, 4};
    // Two rows of four pixels, following the same rule as above.
    std::vector<std::uint32_t> scratch(8);
    PixelsIn rows{nullptr, 0, 4, 4};
    rows.readRow = read;
    rows.context = &source;
    rows.scratch = scratch.data();
    std::vector<std::uint32_t> frame(std::size_t(frameW * frameH), 0xff000000u);
    BlendTransformed({frame.data(), frameW, {0, 0, frameW, frameH}}, rows, {10, 10, 20, 20}, 30, 0, kWhite);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint32_t p) { return p == 0xff000000u; }));
}

// Writes a PNG of the given colour type with libpng (SDL saves only RGBA): `rgba` is what its
// pixels are, as the game should read them.
void WritePngOfType(const fs::path& file, int w, int h, int colourType, int bitDepth, bool interlaced,
                    std::vector<Rgba>& rgba) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    // ASSERT_NE leaves by a plain return and so works only in a function returning void, which is
    // why the expected pixels come back through a parameter.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const png_color palette[2] = {{10, 20, 30}, {200, 150, 100}};
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 2);
        // The list covers one entry only; palette entries past its end are opaque in PNG. Index 0
        // thus reads with alpha 40 and index 1 with 255.
        const png_byte alpha[1] = {40};  // the first entry is see-through
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    // Writes the chunks that come before the pixels, so the palette and its alpha must be set by
    // now.
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colourType == PNG_COLOR_TYPE_RGB ? 3
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Holds for depths of 8 and 16; a smaller depth would give 0 bytes and empty rows.
    const int bytes = bitDepth / 8;
    std::vector<std::vector<png_byte>> rows(std::size_t(h), std::vector<png_byte>(std::size_t(w * channels * bytes)));
    rgba.assign(std::size_t(w * h), {});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Varies along both axes so that swapped rows or columns show. At x 3, y 2 it is 111 +
            // 182 = 293, less 256, which is 37; the four values are then 37, 218, 111 and 82.
            // Alpha runs from 64 to 191, so it is never fully clear or opaque.
            const int v = (x * 37 + y * 91) % 256;
            Rgba& want = rgba[std::size_t(y * w + x)];
            int values[4] = {v, 255 - v, (v * 3) % 256, 64 + v / 2};
            switch (colourType) {
                case PNG_COLOR_TYPE_PALETTE: {
                    const int index = (x + y) % 2;
                    // The file stores the palette index, while the reader is expected to give the
                    // colour behind it.
                    values[0] = index;
                    want = {palette[index].red, palette[index].green, palette[index].blue, std::uint8_t(index ? 255 : 40)};
                    break;
                }
                case PNG_COLOR_TYPE_GRAY: want = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255}; break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    // Grey with alpha has just two channels, so alpha has to move to the second
                    // place.
                    values[1] = values[3];
                    want = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(values[3])};
                    break;
                case PNG_COLOR_TYPE_RGB:
                    want = {std::uint8_t(values[0]), std::uint8_t(values[1]), std::uint8_t(values[2]), 255};
                    break;
                default:
                    want = {std::uint8_t(values[0]), std::uint8_t(values[1]), std::uint8_t(values[2]),
                            std::uint8_t(values[3])};
            }
            for (int c = 0; c < channels; ++c) {
                png_byte* at = &rows[std::size_t(y)][std::size_t((x * channels + c) * bytes)];
                // PNG stores 16-bit samples with the high byte first, so the value goes there.
                // With 37 the sample is 0x255a, and its high byte reads back as 37.
                at[0] = png_byte(values[c]);
                if (bytes == 2) at[1] = 0x5a;  // the low byte, dropped when read
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes all rows at once because an interlaced file needs several passes over them, which
    // libpng then makes by itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(SdlPictureFile, EveryKindOfPngComesAsRgbaRowsTopToBottom) {
    struct Case {
        const char* name;
        int colourType, bitDepth;
        bool interlaced;
    };
    const Case cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},     {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false},          {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},    {"16-bit rgba", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        const fs::path file = dir.Path() / "kind.png";
        std::vector<Rgba> expected;
        WritePngOfType(file, 7, 5, c.colourType, c.bitDepth, c.interlaced, expected);
        std::string error;
        const auto size = ReadPictureSize(file, error);
        ASSERT_TRUE(size) << c.name << ": " << error;
        EXPECT_EQ(size->width, 7);
        EXPECT_EQ(size->height, 5);
        int nextRow = 0;
        int wrong = 0;
        ASSERT_TRUE(ReadPictureRows(file, *size, [&](int y, const std::uint8_t* rgba) {
            // Rows must come once each and in order even for the interlaced file, which stores its
            // pixels in passes and not from top to bottom.
            EXPECT_EQ(y, nextRow++) << c.name;
            for (int x = 0; x < 7; ++x) {
                const Rgba got{rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2], rgba[4 * x + 3]};
                // Counted and checked once after the read, so a wrong channel order gives one
                // failure and not 35.
                if (!(got == expected[std::size_t(y * 7 + x)])) ++wrong;
            }
            return true;
        }, error)) << c.name << ": " << error;
        EXPECT_EQ(nextRow, 5) << c.name;
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(SdlPictureFile, UnreadableFilesSayWhy) {
    test::TempDir dir;
    const fs::path text = dir.Path() / "text.png";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before it is read.
    std::ofstream(text) << "not a picture at all";
    const fs::path picture = dir.Path() / "picture.png";
    test::WritePng(picture, 40, 30, kRed);
    const fs::path cut = dir.Path() / "cut.png";
    fs::copy_file(picture, cut);
    // The closing chunk of a PNG takes 12 bytes, so losing 20 also cuts 8 bytes off the chunk
    // before it, while the header at the front stays whole.
    fs::resize_file(cut, fs::file_size(picture) - 20);
    const fs::path huge = dir.Path() / "huge.png";
    std::vector<Rgba> unused;
    // One pixel over the limit in width and only one high, so the file is small and the side alone
    // is at fault. The message checked below spells out both numbers and must change with the
    // limit.
    WritePngOfType(huge, kMaxPictureSide + 1, 1, PNG_COLOR_TYPE_GRAY, 8, false, unused);

    std::string error;
    EXPECT_FALSE(ReadPictureSize(dir.Path() / "missing.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadPictureSize(text, error));
    EXPECT_EQ(error, "not a PNG file");
    EXPECT_FALSE(ReadPictureSize(huge, error));
    EXPECT_EQ(error, "the picture is 16385x1, more than 16384 on a side");

    const auto keepReading = [](int, const std::uint8_t*) { return true; };
    // Drops the message left by the oversized picture, which would otherwise satisfy the check for
    // a non-empty error.
    error.clear();
    EXPECT_FALSE(ReadPictureRows(cut, {40, 30}, keepReading, error));
    EXPECT_FALSE(error.empty());
    // The size given must match the file as it is when its rows are read, so a picture replaced
    // since its size was asked for is refused.
    EXPECT_FALSE(ReadPictureRows(picture, {40, 31}, keepReading, error));
    EXPECT_EQ(error, "the picture is now 40x30, not 40x31");
    // The same file with its true size is read, so the refusal just before came from the height
    // alone.
    EXPECT_TRUE(ReadPictureRows(picture, {40, 30}, keepReading, error));
}

}  // namespace
}  // namespace pawpath::sdl

#include "platform/sdl/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawpath::sdl {
namespace {

// Output rows handed to the sink at a time: small enough to stay off the large-buffer path.
constexpr int kChunkPixels = 32 * 1024;

// One RGBA pixel as four floats; SSE2 (every x86-64) does the four channels at once.
#if defined(__SSE2__)
using Pixel4 = __m128;
Pixel4 Zero4() { return _mm_setzero_ps(); }
Pixel4 Load4(const float* p) { return _mm_loadu_ps(p); }
void Store4(float* p, Pixel4 v) { _mm_storeu_ps(p, v); }
Pixel4 AddWeighted(Pixel4 acc, float w, Pixel4 v) { return _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(w), v)); }
#else
struct Pixel4 {
    float c[4];
};
Pixel4 Zero4() { return {{0, 0, 0, 0}}; }
Pixel4 Load4(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
void Store4(float* p, Pixel4 v) { std::memcpy(p, v.c, sizeof v.c); }
Pixel4 AddWeighted(Pixel4 acc, float w, Pixel4 v) {
    for (int i = 0; i < 4; ++i) acc.c[i] += w * v.c[i];
    return acc;
}
#endif

// A premultiplied pixel (alpha in 0..255, the colours carrying one more factor of it) as
// ARGB8888 with straight alpha.
#if defined(__SSE2__)
std::uint32_t Unpremultiplied(Pixel4 p) {
    const float a = _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)));
    if (a < 0.5f) return 0;
    const float unit = 1.0f / a;
    // (r, g, b, a) -> (b, g, r, a): the byte order of ARGB8888 in memory.
    __m128 v = _mm_mul_ps(p, _mm_set_ps(1.0f, unit, unit, unit));
    v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 1, 2));
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    return std::uint32_t(_mm_cvtsi128_si32(bytes));
}

// Four pixels at once, each exactly as Unpremultiplied makes it: one division for the four.
void Unpremultiplied4(Pixel4 p0, Pixel4 p1, Pixel4 p2, Pixel4 p3, std::uint32_t* out) {
    // The four alphas, then their inverses.
    const __m128 a01 = _mm_unpackhi_ps(p0, p1);  // (b0, b1, a0, a1)
    const __m128 a23 = _mm_unpackhi_ps(p2, p3);
    const __m128 alphas = _mm_movehl_ps(a23, a01);  // (a0, a1, a2, a3)
    const __m128 units = _mm_div_ps(_mm_set1_ps(1.0f), alphas);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 one = _mm_and_ps(alphaLane, _mm_set1_ps(1.0f));
    const auto scaled = [&](Pixel4 p, __m128 unit) {
        __m128 v = _mm_mul_ps(p, _mm_or_ps(_mm_andnot_ps(alphaLane, unit), one));
        v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 1, 2));
        return _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    };
    const __m128i i0 = scaled(p0, _mm_shuffle_ps(units, units, _MM_SHUFFLE(0, 0, 0, 0)));
    const __m128i i1 = scaled(p1, _mm_shuffle_ps(units, units, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m128i i2 = scaled(p2, _mm_shuffle_ps(units, units, _MM_SHUFFLE(2, 2, 2, 2)));
    const __m128i i3 = scaled(p3, _mm_shuffle_ps(units, units, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i0, i1), _mm_packs_epi32(i2, i3));
    // Pixels all but transparent are transparent black.
    const __m128i clear = _mm_castps_si128(_mm_cmplt_ps(alphas, _mm_set1_ps(0.5f)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_andnot_si128(clear, bytes));
}
#else
// v is never negative here; a library call per channel would cost more than the filtering.
std::uint32_t ToByte(float v) { return std::uint32_t(std::min(v + 0.5f, 255.0f)); }

std::uint32_t Unpremultiplied(Pixel4 p) {
    const float a = p.c[3];
    if (a < 0.5f) return 0;
    const float unit = 1.0f / a;
    return ToByte(a) << 24 | ToByte(p.c[0] * unit) << 16 | ToByte(p.c[1] * unit) << 8 | ToByte(p.c[2] * unit);
}
#endif

}  // namespace

Resampler::Taps Resampler::MakeTaps(int sourceLength, float start, float length, int outLength) {
    Taps t;
    t.low = std::clamp(int(std::floor(start)), 0, sourceLength - 1);
    t.high = std::clamp(int(std::ceil(start + length)) - 1, t.low, sourceLength - 1);
    const float scale = length / float(outLength);  // source pixels per output pixel
    const bool shrinking = scale >= 1;
    t.stride = shrinking ? int(std::ceil(scale)) + 2 : 3;
    t.first.resize(std::size_t(outLength));
    t.count.resize(std::size_t(outLength));
    t.weights.assign(std::size_t(outLength) * std::size_t(t.stride), 0.0f);
    for (int i = 0; i < outLength; ++i) {
        // Shrinking, each source pixel counts by how much of it the output pixel covers; growing,
        // the two source pixels nearest the output pixel's centre share it linearly.
        const float from = start + float(i) * scale, to = from + scale;
        const float centre = from + 0.5f * scale;
        const int lo = std::max(t.low, int(std::floor(shrinking ? from : centre - 1.5f)));
        const int hi = std::min({t.high, int(std::ceil(shrinking ? to : centre + 0.5f)) - (shrinking ? 1 : 0),
                                 lo + t.stride - 1});
        float* w = &t.weights[std::size_t(i) * std::size_t(t.stride)];
        float sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const float weight = shrinking ? std::max(0.0f, std::min(to, float(j + 1)) - std::max(from, float(j)))
                                           : std::max(0.0f, 1.0f - std::abs(float(j) + 0.5f - centre));
            w[j - lo] = weight;
            sum += weight;
        }
        if (sum <= 0 || hi < lo) {
            t.first[std::size_t(i)] = std::clamp(int(std::floor(centre)), t.low, t.high);
            t.count[std::size_t(i)] = 1;
            std::fill(w, w + t.stride, 0.0f);
            w[0] = 1;
            continue;
        }
        for (int k = 0; k <= hi - lo; ++k) w[k] /= sum;
        t.first[std::size_t(i)] = lo;
        t.count[std::size_t(i)] = hi - lo + 1;
    }
    for (const int c : t.count) t.widest = std::max(t.widest, c);
    return t;
}

Resampler::Resampler(int sourceWidth, int sourceHeight, RectF region, int width, int height, RowSink sink)
    : width_(width), height_(height), sink_(std::move(sink)) {
    constexpr float kSlack = 1e-3f;  // regions come from scaled integers
    valid_ = sourceWidth > 0 && sourceHeight > 0 && width > 0 && height > 0 && region.w > 0 && region.h > 0 &&
             region.x >= -kSlack && region.y >= -kSlack && region.x + region.w <= float(sourceWidth) + kSlack &&
             region.y + region.h <= float(sourceHeight) + kSlack && sink_;
    if (!valid_) return;
    xs_ = MakeTaps(sourceWidth, std::max(0.0f, region.x), region.w, width);
    ys_ = MakeTaps(sourceHeight, std::max(0.0f, region.y), region.h, height);
    region_ = region;
    runLeft_.assign(std::size_t(ys_.high - ys_.low + 1), 0);
    runRight_.assign(std::size_t(ys_.high - ys_.low + 1), 0);
    ringRows_ = ys_.stride;
    ring_.assign(std::size_t(ringRows_) * std::size_t(width) * 4, 0.0f);
    tapRows_.resize(std::size_t(ringRows_));
    premultiplied_.assign(std::size_t(xs_.high - xs_.low + 1 + xs_.widest) * 4, 0.0f);
    chunk_.resize(std::size_t(std::max(1, kChunkPixels / width)) * std::size_t(width));
}

void Resampler::Inspect(const std::uint8_t* rgba) {
    int x = xs_.low;
    // Pixel by pixel while the region may still be of one colour (most pictures soon are not)...
    for (; x <= xs_.high && (facts_.uniform || !seenPixel_); ++x) {
        const std::uint8_t* p = rgba + 4 * x;
        std::uint32_t pixel;
        std::memcpy(&pixel, p, 4);
        if (p[3] != 255) facts_.opaque = false;
        if (!seenPixel_) {
            seenPixel_ = true;
            firstPixel_ = pixel;
            facts_.uniform = Rgba{p[0], p[1], p[2], p[3]};
        } else if (pixel != firstPixel_) {
            facts_.uniform.reset();
        }
    }
    if (!facts_.opaque) return;
    // ...then only the alphas are left to look at.
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= xs_.high + 1; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) != 0xffff) {
            facts_.opaque = false;
            return;
        }
    }
#endif
    for (; x <= xs_.high; ++x) {
        if (rgba[4 * x + 3] != 255) {
            facts_.opaque = false;
            return;
        }
    }
}

namespace {

// One output pixel from `Taps` source pixels of premultiplied floats, `q` the first.
template <int Taps>
Pixel4 Weigh(const float* w, const float* q) {
    Pixel4 acc = Zero4();
    for (int k = 0; k < Taps; ++k) acc = AddWeighted(acc, w[k], Load4(q + 4 * k));
    return acc;
}

template <int Taps>
void WeighRow(const std::vector<float>& weights, int stride, const std::vector<int>& first, int low,
              const float* pre, int width, float* out) {
    for (int x = 0; x < width; ++x) {
        const float* w = &weights[std::size_t(x) * std::size_t(stride)];
        Store4(out + 4 * x, Weigh<Taps>(w, pre + 4 * (first[std::size_t(x)] - low)));
    }
}

}  // namespace

void Resampler::Horizontal(const std::uint8_t* rgba, float* out) {
    // Premultiply each source pixel of the region once; the taps then only weigh and add.
    float* pre = premultiplied_.data();
    const std::uint8_t* from = rgba + 4 * xs_.low;
    const int pixels = xs_.high - xs_.low + 1;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 one = _mm_set1_ps(1.0f);
    for (int i = 0; i < pixels; ++i) {
        std::uint32_t bytes;
        std::memcpy(&bytes, from + 4 * i, 4);
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bytes)), zero), zero);
        const __m128 v = _mm_cvtepi32_ps(wide);  // r, g, b, a
        const __m128 a = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
        // (r, g, b) times a, and a itself.
        _mm_storeu_ps(pre + 4 * i, _mm_mul_ps(v, _mm_or_ps(_mm_andnot_ps(alphaLane, a), _mm_and_ps(alphaLane, one))));
    }
#else
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t* p = from + 4 * i;
        const float a = float(p[3]);
        float* q = pre + 4 * i;
        q[0] = float(p[0]) * a;
        q[1] = float(p[1]) * a;
        q[2] = float(p[2]) * a;
        q[3] = a;
    }
#endif
    // Every output pixel takes the same number of taps, the ones past its own at weight 0 (the
    // row is followed by that many zeros), which adds exactly nothing.
    switch (xs_.widest) {
        case 1: return WeighRow<1>(xs_.weights, xs_.stride, xs_.first, xs_.low, pre, width_, out);
        case 2: return WeighRow<2>(xs_.weights, xs_.stride, xs_.first, xs_.low, pre, width_, out);
        case 3: return WeighRow<3>(xs_.weights, xs_.stride, xs_.first, xs_.low, pre, width_, out);
        case 4: return WeighRow<4>(xs_.weights, xs_.stride, xs_.first, xs_.low, pre, width_, out);
        default: break;
    }
    for (int x = 0; x < width_; ++x) {
        const float* w = &xs_.weights[std::size_t(x) * std::size_t(xs_.stride)];
        const float* q = pre + 4 * (xs_.first[std::size_t(x)] - xs_.low);
        Pixel4 acc = Zero4();
        for (int k = 0; k < xs_.count[std::size_t(x)]; ++k) acc = AddWeighted(acc, w[k], Load4(q + 4 * k));
        Store4(out + 4 * x, acc);
    }
}

void Resampler::EmitRow() {
    const float* w = &ys_.weights[std::size_t(next_) * std::size_t(ys_.stride)];
    const int first = ys_.first[std::size_t(next_)];
    const int taps = ys_.count[std::size_t(next_)];
    const std::size_t rowFloats = std::size_t(width_) * 4;
    const float** rows = tapRows_.data();
    for (int k = 0; k < taps; ++k) rows[k] = &ring_[std::size_t((first + k) % ringRows_) * rowFloats];
    std::uint32_t* out = &chunk_[std::size_t(chunkFill_) * std::size_t(width_)];
    const int width = width_;
    const auto weigh = [&](int x) {
        Pixel4 acc = Zero4();
        for (int k = 0; k < taps; ++k) acc = AddWeighted(acc, w[k], Load4(rows[k] + 4 * x));
        return acc;
    };
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) Unpremultiplied4(weigh(x), weigh(x + 1), weigh(x + 2), weigh(x + 3), out + x);
#endif
    for (; x < width; ++x) out[x] = Unpremultiplied(weigh(x));
    ++next_;
    if (++chunkFill_ * width_ >= int(chunk_.size()) || next_ == height_) Flush();
}

bool Resampler::Flush() {
    if (chunkFill_ == 0) return !stopped_;
    if (!sink_(chunkStart_, chunkFill_, chunk_.data())) stopped_ = true;
    chunkStart_ += chunkFill_;
    chunkFill_ = 0;
    return !stopped_;
}

PixelFacts Resampler::Facts() const {
    PixelFacts facts = facts_;
    if (!facts.opaque && valid_) {
        // In output pixels, with a pixel of the filter's reach to spare.
        const float scale = std::max(float(width_) / float(xs_.high - xs_.low + 1), float(height_) / float(ys_.high - ys_.low + 1));
        facts.inkRadius = std::sqrt(inkSquared_) * scale + 2;
        facts.opaqueCore = OpaqueCore();
    }
    return facts;
}

void Resampler::MeasureOpaqueRun(int y, const std::uint8_t* rgba) {
    const std::size_t row = std::size_t(y - ys_.low);
    if (facts_.opaque) {  // every row so far, this one too, is opaque throughout
        runLeft_[row] = xs_.low;
        runRight_[row] = xs_.high + 1;
        return;
    }
    const int middle = std::clamp(int(region_.x + region_.w / 2), xs_.low, xs_.high);
    if (rgba[4 * middle + 3] != 255) return;
    int left = middle, right = middle + 1;
    while (left > xs_.low && rgba[4 * (left - 1) + 3] == 255) --left;
    while (right <= xs_.high && rgba[4 * right + 3] == 255) ++right;
    runLeft_[row] = left;
    runRight_[row] = right;
}

PixelRect Resampler::OpaqueCore() const {
    const int rows = ys_.high - ys_.low + 1;
    const int middle = std::clamp(int(region_.y + region_.h / 2) - ys_.low, 0, rows - 1);
    int left = runLeft_[std::size_t(middle)], right = runRight_[std::size_t(middle)];
    const int widest = right - left;
    if (widest <= 0) return {};
    // Grown a row at a time towards the side that keeps it wider, while it keeps half the
    // middle row's width; the largest rectangle met is the core.
    int top = middle, bottom = middle;
    long long best = 0;
    int bestLeft = left, bestRight = right, bestTop = top, bestBottom = bottom;
    for (;;) {
        const long long area = static_cast<long long>(right - left) * (bottom - top + 1);
        if (area > best) {
            best = area;
            bestLeft = left, bestRight = right, bestTop = top, bestBottom = bottom;
        }
        const auto widthWith = [&](int r) {
            return std::min(right, runRight_[std::size_t(r)]) - std::max(left, runLeft_[std::size_t(r)]);
        };
        const int up = top > 0 ? widthWith(top - 1) : -1;
        const int down = bottom + 1 < rows ? widthWith(bottom + 1) : -1;
        if (std::max(up, down) * 2 < widest) break;
        const int r = up >= down ? --top : ++bottom;
        left = std::max(left, runLeft_[std::size_t(r)]);
        right = std::min(right, runRight_[std::size_t(r)]);
    }
    // Into output pixels, leaving out what the filter may blend with pixels outside.
    const float sx = float(width_) / region_.w, sy = float(height_) / region_.h;
    const int x0 = int(std::ceil((float(bestLeft) - region_.x) * sx)) + 2;
    const int x1 = int(std::floor((float(bestRight) - region_.x) * sx)) - 2;
    const int y0 = int(std::ceil((float(bestTop + ys_.low) - region_.y) * sy)) + 2;
    const int y1 = int(std::floor((float(bestBottom + 1 + ys_.low) - region_.y) * sy)) - 2;
    if (x1 <= x0 || y1 <= y0) return {};
    return {std::max(0, x0), std::max(0, y0), std::min(width_, x1) - std::max(0, x0), std::min(height_, y1) - std::max(0, y0)};
}

void Resampler::MeasureInk(int y, const std::uint8_t* rgba) {
    int left = xs_.low, right = xs_.high;
    while (left <= right && rgba[4 * left + 3] == 0) ++left;
    if (left > right) return;
    while (rgba[4 * right + 3] == 0) --right;
    const float cx = 0.5f * float(xs_.low + xs_.high + 1), cy = 0.5f * float(ys_.low + ys_.high + 1);
    const float dy = std::max(std::abs(float(y) - cy), std::abs(float(y + 1) - cy));
    const float dx = std::max({std::abs(float(left) - cx), std::abs(float(right + 1) - cx)});
    inkSquared_ = std::max(inkSquared_, dx * dx + dy * dy);
}

bool Resampler::Push(int y, const std::uint8_t* rgba) {
    if (!valid_ || stopped_ || y > ys_.high) return false;
    if (y < ys_.low) return true;
    Inspect(rgba);
    MeasureInk(y, rgba);
    MeasureOpaqueRun(y, rgba);
    Horizontal(rgba, &ring_[std::size_t(y % ringRows_) * std::size_t(width_) * 4]);
    while (!stopped_ && next_ < height_ && ys_.first[std::size_t(next_)] + ys_.count[std::size_t(next_)] - 1 <= y) {
        EmitRow();
    }
    // The rows below the last tap still count towards the facts.
    return !stopped_ && y < ys_.high;
}

}  // namespace pawpath::sdl

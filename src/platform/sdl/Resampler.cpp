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
    ringRows_ = ys_.stride;
    ring_.assign(std::size_t(ringRows_) * std::size_t(width) * 4, 0.0f);
    tapRows_.resize(std::size_t(ringRows_));
    premultiplied_.resize(std::size_t(xs_.high - xs_.low + 1) * 4);
    chunk_.resize(std::size_t(std::max(1, kChunkPixels / width)) * std::size_t(width));
}

void Resampler::Inspect(const std::uint8_t* rgba) {
    for (int x = xs_.low; x <= xs_.high; ++x) {
        const std::uint8_t* p = rgba + 4 * x;
        std::uint32_t pixel;
        std::memcpy(&pixel, p, 4);
        if (p[3] != 255) facts_.opaque = false;
        if (!seenPixel_) {
            seenPixel_ = true;
            firstPixel_ = pixel;
            facts_.uniform = Rgba{p[0], p[1], p[2], p[3]};
        } else if (facts_.uniform && pixel != firstPixel_) {
            facts_.uniform.reset();
        }
    }
}

void Resampler::Horizontal(const std::uint8_t* rgba, float* out) {
    // Premultiply each source pixel of the region once; the taps then only weigh and add.
    float* pre = premultiplied_.data();
    for (int x = xs_.low; x <= xs_.high; ++x) {
        const std::uint8_t* p = rgba + 4 * x;
        const float a = float(p[3]);
        float* q = pre + 4 * (x - xs_.low);
        q[0] = float(p[0]) * a;
        q[1] = float(p[1]) * a;
        q[2] = float(p[2]) * a;
        q[3] = a;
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
    for (int x = 0; x < width_; ++x) {
        Pixel4 acc = Zero4();
        for (int k = 0; k < taps; ++k) acc = AddWeighted(acc, w[k], Load4(rows[k] + 4 * x));
        out[x] = Unpremultiplied(acc);
    }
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

bool Resampler::Push(int y, const std::uint8_t* rgba) {
    if (!valid_ || stopped_ || y > ys_.high) return false;
    if (y < ys_.low) return true;
    Inspect(rgba);
    Horizontal(rgba, &ring_[std::size_t(y % ringRows_) * std::size_t(width_) * 4]);
    while (!stopped_ && next_ < height_ && ys_.first[std::size_t(next_)] + ys_.count[std::size_t(next_)] - 1 <= y) {
        EmitRow();
    }
    // The rows below the last tap still count towards the facts.
    return !stopped_ && y < ys_.high;
}

}  // namespace pawpath::sdl

#include "platform/sdl/TransformedBlend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawpath::sdl {
namespace {

constexpr int kChunk = 256;  // frame pixels sampled before they are blended together

#if !defined(__SSE2__)
// The colour fx and fy of the way from the first of four taps to the others (the pixel to its
// right, the one below, the one below right), straight alpha.
std::uint32_t Weigh(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11, float fx, float fy) {
    // Inside a flat area (most of a picture's inside) the four taps are one colour: the weighed
    // sum below would give back that colour, so it is taken as it is.
    if (p00 == p01 && p00 == p10 && p00 == p11) return (p00 >> 24) ? p00 : 0;
    const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
    const std::uint32_t taps[2][2] = {{p00, p01}, {p10, p11}};
    float a = 0, r = 0, g = 0, b = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t p = taps[j][i];
            const float w = wx[i] * wy[j] * float(p >> 24);
            a += w;
            r += w * float((p >> 16) & 0xff);
            g += w * float((p >> 8) & 0xff);
            b += w * float(p & 0xff);
        }
    }
    if (a <= 0) return 0;
    const float perAlpha = 1 / a;
    const auto channel = [perAlpha](float c) { return std::uint32_t(std::clamp(c * perAlpha + 0.5f, 0.0f, 255.0f)); };
    return std::uint32_t(std::clamp(a + 0.5f, 0.0f, 255.0f)) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Where u (or v) falls between the picture's pixel centres: the tap before it, clamped, and how
// far past that tap's centre.
struct Between {
    int first = 0;
    int second = 0;
    float fraction = 0;
};
Between Position(float u, int length) {
    const float x = u - 0.5f;
    const int x0 = int(std::floor(x));
    return {std::clamp(x0, 0, length - 1), std::clamp(x0 + 1, 0, length - 1), x - float(x0)};
}

// The picture's colour at (u, v) in its pixels (pixel centres at .5), straight alpha; outside the
// picture, nothing.
std::uint32_t Sample(const PixelsIn& from, float u, float v) {
    if (!(u >= 0 && v >= 0 && u < float(from.width) && v < float(from.height))) return 0;
    const Between x = Position(u, from.width), y = Position(v, from.height);
    const std::uint32_t* top = from.pixels + std::size_t(y.first) * std::size_t(from.pitchPixels);
    const std::uint32_t* bottom = from.pixels + std::size_t(y.second) * std::size_t(from.pitchPixels);
    return Weigh(top[x.first], top[x.second], bottom[x.first], bottom[x.second], x.fraction, y.fraction);
}
#endif

#if defined(__SSE2__)
// Four frame pixels at once, lane for lane the same arithmetic as Sample (the same float
// operations in the same order, so the same bits), without its branches: every lane reads its
// four taps, and the outside, the flat and the weighed answers are chosen by masks.
struct Sampler4 {
    const PixelsIn& from;
    __m128 width, height, half, one, zero, top;
    __m128i lastX, lastY;

    explicit Sampler4(const PixelsIn& f)
        : from(f),
          width(_mm_set1_ps(float(f.width))),
          height(_mm_set1_ps(float(f.height))),
          half(_mm_set1_ps(0.5f)),
          one(_mm_set1_ps(1.0f)),
          zero(_mm_setzero_ps()),
          top(_mm_set1_ps(255.0f)),
          lastX(_mm_set1_epi32(f.width - 1)),
          lastY(_mm_set1_epi32(f.height - 1)) {}

    static __m128i Floor(__m128 x) {
        const __m128i t = _mm_cvttps_epi32(x);  // toward zero; one less where that rounded up
        return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), x)));
    }
    static __m128i Clamp(__m128i v, __m128i last) {
        v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_setzero_si128()));  // below 0: 0
        const __m128i over = _mm_cmpgt_epi32(v, last);
        return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, last));
    }
    static __m128 Channel(__m128i p, int shift) {
        return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, shift), _mm_set1_epi32(0xff)));
    }
    __m128i Rounded(__m128 c) const {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(c, half), zero), top));
    }

    [[gnu::always_inline]] inline __m128i operator()(__m128 u, __m128 v) const {
        const __m128 inside = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(u, zero), _mm_cmpge_ps(v, zero)),
                                         _mm_and_ps(_mm_cmplt_ps(u, width), _mm_cmplt_ps(v, height)));
        if (_mm_movemask_ps(inside) == 0) return _mm_setzero_si128();
        const __m128 x = _mm_sub_ps(u, half), y = _mm_sub_ps(v, half);
        const __m128i x0 = Floor(x), y0 = Floor(y);
        const __m128 fx = _mm_sub_ps(x, _mm_cvtepi32_ps(x0)), fy = _mm_sub_ps(y, _mm_cvtepi32_ps(y0));
        alignas(16) std::int32_t xs0[4], xs1[4], ys0[4], ys1[4];
        const __m128i step = _mm_set1_epi32(1);
        _mm_store_si128(reinterpret_cast<__m128i*>(xs0), Clamp(x0, lastX));
        _mm_store_si128(reinterpret_cast<__m128i*>(xs1), Clamp(_mm_add_epi32(x0, step), lastX));
        _mm_store_si128(reinterpret_cast<__m128i*>(ys0), Clamp(y0, lastY));
        _mm_store_si128(reinterpret_cast<__m128i*>(ys1), Clamp(_mm_add_epi32(y0, step), lastY));
        // Gathered into registers: a vector read back from four scalar stores would stall.
        const auto row = [&](const std::int32_t* ys, int k) {
            return from.pixels + std::size_t(ys[k]) * std::size_t(from.pitchPixels);
        };
        const auto tap = [&](const std::int32_t* ys, const std::int32_t* xs, int k) {
            return int(row(ys, k)[xs[k]]);
        };
        const __m128i p00 = _mm_set_epi32(tap(ys0, xs0, 3), tap(ys0, xs0, 2), tap(ys0, xs0, 1), tap(ys0, xs0, 0));
        const __m128i p01 = _mm_set_epi32(tap(ys0, xs1, 3), tap(ys0, xs1, 2), tap(ys0, xs1, 1), tap(ys0, xs1, 0));
        const __m128i p10 = _mm_set_epi32(tap(ys1, xs0, 3), tap(ys1, xs0, 2), tap(ys1, xs0, 1), tap(ys1, xs0, 0));
        const __m128i p11 = _mm_set_epi32(tap(ys1, xs1, 3), tap(ys1, xs1, 2), tap(ys1, xs1, 1), tap(ys1, xs1, 0));
        return FromTaps(p00, p01, p10, p11, fx, fy, inside);
    }

    // The colours of four lanes from their taps and where they fall between them.
    [[gnu::always_inline]] inline __m128i FromTaps(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128 fx, __m128 fy, __m128 inside) const {
        const __m128i flat =
            _mm_and_si128(_mm_cmpeq_epi32(p00, p01), _mm_and_si128(_mm_cmpeq_epi32(p00, p10), _mm_cmpeq_epi32(p00, p11)));
        const __m128i flatColour = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(p00, 24), _mm_setzero_si128()), p00);
        // Inside a flat area (most of a picture's inside) no lane needs the weighing.
        if (_mm_movemask_epi8(flat) == 0xffff) return _mm_and_si128(flatColour, _mm_castps_si128(inside));

        const __m128 wx0 = _mm_sub_ps(one, fx), wy0 = _mm_sub_ps(one, fy);
        const __m128 w00 = _mm_mul_ps(_mm_mul_ps(wx0, wy0), Channel(p00, 24));
        const __m128 w01 = _mm_mul_ps(_mm_mul_ps(fx, wy0), Channel(p01, 24));
        const __m128 w10 = _mm_mul_ps(_mm_mul_ps(wx0, fy), Channel(p10, 24));
        const __m128 w11 = _mm_mul_ps(_mm_mul_ps(fx, fy), Channel(p11, 24));
        const __m128 a = _mm_add_ps(_mm_add_ps(_mm_add_ps(w00, w01), w10), w11);
        const auto weigh = [&](int shift) {
            __m128 c = _mm_mul_ps(w00, Channel(p00, shift));
            c = _mm_add_ps(c, _mm_mul_ps(w01, Channel(p01, shift)));
            c = _mm_add_ps(c, _mm_mul_ps(w10, Channel(p10, shift)));
            return _mm_add_ps(c, _mm_mul_ps(w11, Channel(p11, shift)));
        };
        const __m128 perAlpha = _mm_div_ps(one, a);
        __m128i weighed = _mm_slli_epi32(Rounded(a), 24);
        weighed = _mm_or_si128(weighed, _mm_slli_epi32(Rounded(_mm_mul_ps(weigh(16), perAlpha)), 16));
        weighed = _mm_or_si128(weighed, _mm_slli_epi32(Rounded(_mm_mul_ps(weigh(8), perAlpha)), 8));
        weighed = _mm_or_si128(weighed, Rounded(_mm_mul_ps(weigh(0), perAlpha)));
        weighed = _mm_and_si128(weighed, _mm_castps_si128(_mm_cmpgt_ps(a, zero)));
        const __m128i colour = _mm_or_si128(_mm_and_si128(flat, flatColour), _mm_andnot_si128(flat, weighed));
        return _mm_and_si128(colour, _mm_castps_si128(inside));
    }
};
#endif

}  // namespace

void BlendTransformed(const PixelsOut& to, const PixelsIn& from, const RectF& area, float degrees, int flip,
                      Rgba tint) {
    if (from.width <= 0 || from.height <= 0 || !(area.w > 0) || !(area.h > 0)) return;
    if (!from.pixels && !(from.readRow && from.scratch && degrees == 0)) return;
    const float turn = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    const float cx = area.x + area.w / 2, cy = area.y + area.h / 2;
    // The frame pixels the turned area may reach.
    const float reachX = 0.5f * (std::abs(area.w * c) + std::abs(area.h * s)) + 1;
    const float reachY = 0.5f * (std::abs(area.w * s) + std::abs(area.h * c)) + 1;
    const int x0 = std::max(to.clip.x, int(std::floor(cx - reachX)));
    const int y0 = std::max(to.clip.y, int(std::floor(cy - reachY)));
    const int x1 = std::min(to.clip.x + to.clip.w, int(std::ceil(cx + reachX)));
    const int y1 = std::min(to.clip.y + to.clip.h, int(std::ceil(cy + reachY)));
    // Picture pixels per unit of the area, along each of its sides.
    const float ku = float(from.width) / area.w, kv = float(from.height) / area.h;
    const bool mirrorX = (flip & int(Flip::Horizontal)) != 0, mirrorY = (flip & int(Flip::Vertical)) != 0;
    // A chunk is sampled four pixels at a time; the last few lanes may run past its end.
    alignas(16) std::array<std::uint32_t, kChunk + 4> samples{};
#if defined(__SSE2__)
    const Sampler4 sample4(from);
    const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
#endif
#if defined(__SSE2__)
    if (c == 1.0f && s == 0.0f) {
        // Upright (a scaled sprite): u follows the column alone and v the row alone, as the
        // turned formula gives them (x * 1 + 0 is x), so each column's taps are found once.
        alignas(16) std::array<std::int32_t, kChunk + 4> xs0{}, xs1{}, insideX{};
        alignas(16) std::array<float, kChunk + 4> fxs{};
        const float width = float(from.width), height = float(from.height);
        for (int start = x0; start < x1; start += kChunk) {
            const int count = std::min(kChunk, x1 - start);
            int lo = from.width, hi = -1;  // the picture's columns the chunk's pixels sample
            for (int i = 0; i < count + 3 && i < kChunk + 4; ++i) {
                const float dx = float(start + i) + 0.5f - cx;
                float u = (dx * c + area.w / 2) * ku;
                if (mirrorX) u = width - u;
                const float x = u - 0.5f;
                const bool in = u >= 0 && u < width;
                const int left = in ? int(std::floor(x)) : 0;
                insideX[std::size_t(i)] = in ? -1 : 0;
                fxs[std::size_t(i)] = x - float(left);
                xs0[std::size_t(i)] = std::clamp(left, 0, from.width - 1);
                xs1[std::size_t(i)] = std::clamp(left + 1, 0, from.width - 1);
                if (in && i < count) {
                    lo = std::min(lo, xs0[std::size_t(i)]);
                    hi = std::max(hi, xs1[std::size_t(i)]);
                }
            }
            if (from.readRow && hi < lo) continue;  // the chunk misses the picture
            // Rows read on demand go to the two rows of scratch, each read once while it is needed.
            int slotRow[2] = {-1, -1};
            const auto slot = [&](int row, int keep) {
                for (int k = 0; k < 2; ++k) {
                    if (slotRow[k] == row) return k;
                }
                const int k = keep == 0 ? 1 : 0;
                slotRow[k] = row;
                from.readRow(from.context, row, lo, hi - lo + 1, from.scratch + std::size_t(k) * std::size_t(from.width) + lo);
                return k;
            };
            for (int y = y0; y < y1; ++y) {
                const float dy = float(y) + 0.5f - cy;
                float v = (dy * c + area.h / 2) * kv;
                if (mirrorY) v = height - v;
                if (!(v >= 0 && v < height)) continue;
                const float yf = v - 0.5f;
                const int topRow = int(std::floor(yf));
                const __m128 fy = _mm_set1_ps(yf - float(topRow));
                const int upperRow = std::clamp(topRow, 0, from.height - 1);
                const int lowerRow = std::clamp(topRow + 1, 0, from.height - 1);
                const std::uint32_t* upper = nullptr;
                const std::uint32_t* lower = nullptr;
                if (from.readRow) {
                    const int held = slotRow[0] == lowerRow ? 0 : slotRow[1] == lowerRow ? 1 : -1;
                    const int u = slot(upperRow, held);
                    upper = from.scratch + std::size_t(u) * std::size_t(from.width);
                    lower = from.scratch + std::size_t(slot(lowerRow, u)) * std::size_t(from.width);
                } else {
                    upper = from.pixels + std::size_t(upperRow) * std::size_t(from.pitchPixels);
                    lower = from.pixels + std::size_t(lowerRow) * std::size_t(from.pitchPixels);
                }
                for (int i = 0; i < count; i += 4) {
                    const __m128 inside = _mm_load_ps(reinterpret_cast<const float*>(insideX.data() + i));
                    if (_mm_movemask_ps(inside) == 0) {
                        _mm_store_si128(reinterpret_cast<__m128i*>(samples.data() + i), _mm_setzero_si128());
                        continue;
                    }
                    const std::int32_t* l = xs0.data() + i;
                    const std::int32_t* r = xs1.data() + i;
                    const __m128i p00 = _mm_set_epi32(int(upper[l[3]]), int(upper[l[2]]), int(upper[l[1]]), int(upper[l[0]]));
                    const __m128i p01 = _mm_set_epi32(int(upper[r[3]]), int(upper[r[2]]), int(upper[r[1]]), int(upper[r[0]]));
                    const __m128i p10 = _mm_set_epi32(int(lower[l[3]]), int(lower[l[2]]), int(lower[l[1]]), int(lower[l[0]]));
                    const __m128i p11 = _mm_set_epi32(int(lower[r[3]]), int(lower[r[2]]), int(lower[r[1]]), int(lower[r[0]]));
                    _mm_store_si128(reinterpret_cast<__m128i*>(samples.data() + i),
                                    sample4.FromTaps(p00, p01, p10, p11, _mm_load_ps(fxs.data() + i), fy, inside));
                }
                int first = 0, last = count;
                while (first < last && samples[std::size_t(first)] == 0) ++first;
                while (last > first && samples[std::size_t(last - 1)] == 0) --last;
                std::uint32_t* row = to.pixels + std::size_t(y) * std::size_t(to.pitchPixels);
                if (first < last) BlendRow(row + start + first, samples.data() + first, last - first, tint);
            }
        }
        return;
    }
#else
    if (from.readRow) {
        // Upright, each frame row samples two rows of the picture, read whole into scratch.
        std::uint32_t* top = from.scratch;
        std::uint32_t* bottom = from.scratch + from.width;
        for (int y = y0; y < y1; ++y) {
            const float dy = float(y) + 0.5f - cy;
            const float dys = dy * s, dyc = dy * c;
            float v = (dyc + area.h / 2) * kv;
            if (mirrorY) v = float(from.height) - v;
            if (!(v >= 0 && v < float(from.height))) continue;
            const Between rows = Position(v, from.height);
            from.readRow(from.context, rows.first, 0, from.width, top);
            from.readRow(from.context, rows.second, 0, from.width, bottom);
            std::uint32_t* row = to.pixels + std::size_t(y) * std::size_t(to.pitchPixels);
            for (int start = x0; start < x1; start += kChunk) {
                const int count = std::min(kChunk, x1 - start);
                for (int i = 0; i < count; ++i) {
                    const float dx = float(start + i) + 0.5f - cx;
                    float u = (dx * c + dys + area.w / 2) * ku;
                    if (mirrorX) u = float(from.width) - u;
                    std::uint32_t& out = samples[std::size_t(i)];
                    out = 0;
                    if (!(u >= 0 && u < float(from.width))) continue;
                    const Between x = Position(u, from.width);
                    out = Weigh(top[x.first], top[x.second], bottom[x.first], bottom[x.second], x.fraction, rows.fraction);
                }
                int first = 0, last = count;
                while (first < last && samples[std::size_t(first)] == 0) ++first;
                while (last > first && samples[std::size_t(last - 1)] == 0) --last;
                if (first < last) BlendRow(row + start + first, samples.data() + first, last - first, tint);
            }
        }
        return;
    }
#endif
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = to.pixels + std::size_t(y) * std::size_t(to.pitchPixels);
        // The frame pixel's centre, turned back into the area's own axes.
        const float dy = float(y) + 0.5f - cy;
        const float dys = dy * s, dyc = dy * c;
        for (int start = x0; start < x1; start += kChunk) {
            const int count = std::min(kChunk, x1 - start);
#if defined(__SSE2__)
            for (int i = 0; i < count; i += 4) {
                // float(start + i + lane), exactly, as every value here is far below 2^24.
                const __m128 fxs = _mm_add_ps(_mm_set1_ps(float(start + i)), lanes);
                const __m128 dx = _mm_sub_ps(_mm_add_ps(fxs, _mm_set1_ps(0.5f)), _mm_set1_ps(cx));
                const __m128 lx = _mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(c)), _mm_set1_ps(dys));
                const __m128 ly = _mm_add_ps(_mm_xor_ps(_mm_mul_ps(dx, _mm_set1_ps(s)), _mm_set1_ps(-0.0f)),
                                             _mm_set1_ps(dyc));
                __m128 u = _mm_mul_ps(_mm_add_ps(lx, _mm_set1_ps(area.w / 2)), _mm_set1_ps(ku));
                __m128 v = _mm_mul_ps(_mm_add_ps(ly, _mm_set1_ps(area.h / 2)), _mm_set1_ps(kv));
                if (mirrorX) u = _mm_sub_ps(_mm_set1_ps(float(from.width)), u);
                if (mirrorY) v = _mm_sub_ps(_mm_set1_ps(float(from.height)), v);
                _mm_store_si128(reinterpret_cast<__m128i*>(samples.data() + i), sample4(u, v));
            }
#else
            for (int i = 0; i < count; ++i) {
                const float dx = float(start + i) + 0.5f - cx;
                const float lx = dx * c + dys, ly = -dx * s + dyc;
                float u = (lx + area.w / 2) * ku, v = (ly + area.h / 2) * kv;
                if (mirrorX) u = float(from.width) - u;
                if (mirrorY) v = float(from.height) - v;
                samples[std::size_t(i)] = Sample(from, u, v);
            }
#endif
            // Only the run between the first and the last pixel with any colour is blended: the
            // turned area's corners and a picture's see-through margins leave the frame as it is.
            int first = 0, last = count;
            while (first < last && samples[std::size_t(first)] == 0) ++first;
            while (last > first && samples[std::size_t(last - 1)] == 0) --last;
            if (first < last) BlendRow(row + start + first, samples.data() + first, last - first, tint);
        }
    }
}

}  // namespace pawpath::sdl

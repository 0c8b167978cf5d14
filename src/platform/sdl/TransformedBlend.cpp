#include "platform/sdl/TransformedBlend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/Blend.h"

namespace pawpath::sdl {
namespace {

constexpr int kChunk = 256;  // frame pixels sampled before they are blended together

// The picture's colour at (u, v) in its pixels (pixel centres at .5), straight alpha; outside the
// picture, nothing.
std::uint32_t Sample(const PixelsIn& from, float u, float v) {
    if (!(u >= 0 && v >= 0 && u < float(from.width) && v < float(from.height))) return 0;
    const float x = u - 0.5f, y = v - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const int xs[2] = {std::clamp(x0, 0, from.width - 1), std::clamp(x0 + 1, 0, from.width - 1)};
    const int ys[2] = {std::clamp(y0, 0, from.height - 1), std::clamp(y0 + 1, 0, from.height - 1)};
    const std::uint32_t* top = from.pixels + std::size_t(ys[0]) * std::size_t(from.pitchPixels);
    const std::uint32_t* bottom = from.pixels + std::size_t(ys[1]) * std::size_t(from.pitchPixels);
    // Inside a flat area (most of a picture's inside) the four taps are one colour: the weighed
    // sum below would give back that colour, so it is taken as it is.
    const std::uint32_t p = top[xs[0]];
    if (p == top[xs[1]] && p == bottom[xs[0]] && p == bottom[xs[1]]) return (p >> 24) ? p : 0;
    const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
    float a = 0, r = 0, g = 0, b = 0;
    for (int j = 0; j < 2; ++j) {
        const std::uint32_t* row = from.pixels + std::size_t(ys[j]) * std::size_t(from.pitchPixels);
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t p = row[xs[i]];
            const float w = wx[i] * wy[j] * float(p >> 24);
            a += w;
            r += w * float((p >> 16) & 0xff);
            g += w * float((p >> 8) & 0xff);
            b += w * float(p & 0xff);
        }
    }
    if (a <= 0) return 0;
    const auto channel = [a](float c) { return std::uint32_t(std::clamp(c / a + 0.5f, 0.0f, 255.0f)); };
    return std::uint32_t(std::clamp(a + 0.5f, 0.0f, 255.0f)) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

}  // namespace

void BlendTransformed(const PixelsOut& to, const PixelsIn& from, const RectF& area, float degrees, int flip,
                      Rgba tint) {
    if (!from.pixels || from.width <= 0 || from.height <= 0 || !(area.w > 0) || !(area.h > 0)) return;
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
    std::array<std::uint32_t, kChunk> samples{};
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = to.pixels + std::size_t(y) * std::size_t(to.pitchPixels);
        for (int start = x0; start < x1; start += kChunk) {
            const int count = std::min(kChunk, x1 - start);
            for (int i = 0; i < count; ++i) {
                // The frame pixel's centre, turned back into the area's own axes.
                const float dx = float(start + i) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
                float u = (lx + area.w / 2) * ku, v = (ly + area.h / 2) * kv;
                if (mirrorX) u = float(from.width) - u;
                if (mirrorY) v = float(from.height) - v;
                samples[std::size_t(i)] = Sample(from, u, v);
            }
            BlendRow(row + start, samples.data(), count, tint);
        }
    }
}

}  // namespace pawpath::sdl

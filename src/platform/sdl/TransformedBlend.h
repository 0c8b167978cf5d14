#pragma once
// A picture scaled, turned and mirrored straight onto a frame in memory: each pixel of the frame
// samples the picture bilinearly (colours weighed by their alpha, so see-through edges leave no
// dark fringe), then blends as BlendRow does. Each pixel depends only on where the picture
// lands, never on the clip, so a frame drawn in parts looks the same as one drawn whole; and
// nothing is allocated.
#include <cstdint>

#include "platform/sdl/DrawTypes.h"

namespace pawpath::sdl {

struct PixelsIn {
    const std::uint32_t* pixels = nullptr;  // ARGB8888, the picture's region only
    int pitchPixels = 0;
    int width = 0;
    int height = 0;
    // A picture that is not held as pixels (runs) gives its rows instead, for draws that are not
    // turned: `readRow` puts `count` pixels of row y from column x (of the region) in `out`, and
    // `scratch` has room for two rows of `width` pixels.
    void (*readRow)(const void* context, int y, int x, int count, std::uint32_t* out) = nullptr;
    const void* context = nullptr;
    std::uint32_t* scratch = nullptr;
};

struct PixelsOut {
    std::uint32_t* pixels = nullptr;  // ARGB8888
    int pitchPixels = 0;
    PixelRect clip;  // the frame pixels that may change
};

// `area` is where the picture lands before it turns `degrees` clockwise about its centre;
// `flip` mirrors it (Flip's bits) within that area. A picture given by its rows is drawn only
// when `degrees` is 0; it lands exactly as the same pixels would.
void BlendTransformed(const PixelsOut& to, const PixelsIn& from, const RectF& area, float degrees, int flip,
                      Rgba tint);

}  // namespace pawpath::sdl

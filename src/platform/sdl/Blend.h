#pragma once
// Straight-alpha ARGB8888 pixels blended over others, tinted, four at a time where the processor
// allows: the software renderer's own loop does one pixel at a time and is the larger part of a
// frame under a full-screen overlay.
#include <cstdint>

#include "platform/sdl/DrawTypes.h"

namespace pawpath::sdl {

// dst = src * a + dst * (1 - a) per colour, dst alpha = a + dst alpha * (1 - a), where the source
// is first multiplied by `tint` (colour and alpha) and a is its alpha; rounded to nearest.
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count, Rgba tint);

}  // namespace pawpath::sdl

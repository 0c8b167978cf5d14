#pragma once
// The engine's float colours as the canvas's bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/sdl/DrawTypes.h"

namespace pawpath {

inline std::uint8_t ColorByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// `alpha` multiplies the colour's own alpha (a widget's alpha down its hierarchy).
inline sdl::Rgba ToRgba(Color c, float alpha = 1) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a * alpha)};
}

}  // namespace pawpath

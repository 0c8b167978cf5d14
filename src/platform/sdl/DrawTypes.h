#pragma once
// Plain values of the drawing API, in phone pixels: x to the right, y down, angles clockwise.
#include <cstdint>

namespace pawpath::sdl {

struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct PointF {
    float x = 0;
    float y = 0;
};

struct SizeF {
    float w = 0;
    float h = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A region of a texture, in the texture's own pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class Flip : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

enum class TextAlign : std::uint8_t { Left, Centre, Right };

}  // namespace pawpath::sdl

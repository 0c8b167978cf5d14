#pragma once
// The rows of an 8-bit RGB or RGBA PNG once inflated: each is unfiltered in place against the row
// above (the filters None, Sub, Up, Average and Paeth), then made RGBA. Shared by the readers of
// the game's own pictures (TrueColourPng, StreamedPng).
#include <cstddef>
#include <cstdint>

namespace pawpath::sdl {

// Bytes that must be readable past a row's last byte: pixels are loaded four bytes at a time.
inline constexpr std::size_t kRowPadding = 4;

// Unfilters `bytes` bytes of `row` in place; `up` is the row above, already unfiltered (zeros for
// the first row), `bpp` 3 or 4. `filter` is the row's filter byte, at most 4.
void Unfilter(int filter, int bpp, std::uint8_t* row, const std::uint8_t* up, std::size_t bytes);

// RGB to RGBA, opaque; `rgb` has kRowPadding readable bytes after its last pixel.
void ToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, int width);

}  // namespace pawpath::sdl

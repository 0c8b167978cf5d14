#pragma once
// The pieces of the PNG format both of the game's own readers need (TrueColourPng, StreamedPng).
#include <cstdint>
#include <cstring>

namespace pawpath::sdl::png_format {

inline constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The colour types of 8-bit RGB and RGBA pictures.
inline constexpr std::uint8_t kTrueColour = 2, kTrueColourAlpha = 6;

inline std::uint32_t BigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

inline bool ChunkIs(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

}  // namespace pawpath::sdl::png_format

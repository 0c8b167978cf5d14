#pragma once
// PNG files read one row at a time, so that a picture can be resampled on its way into memory
// without ever being held whole (a phone background is 16 MB at its file's size).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pawpath::sdl {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Larger pictures are refused: no renderer takes textures of that size.
inline constexpr int kMaxPictureSide = 16384;

// The size in the file's header; nullopt, with `error` saying why, when the file is no PNG that
// can be read or is too large.
std::optional<PictureSize> ReadPictureSize(const std::filesystem::path& file, std::string& error);

// Row `y` of the picture as RGBA bytes, width pixels; false when no more rows are wanted.
using PictureRow = std::function<bool(int y, const std::uint8_t* rgba)>;

// Hands the picture's rows to `row`, top to bottom, until it has them all or wants no more.
// False, with `error` saying why, when the file cannot be read or is no longer of the `expected`
// size. Interlaced files do not come row by row; they are read whole first (rare in game art).
bool ReadPictureRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row,
                     std::string& error);

}  // namespace pawpath::sdl

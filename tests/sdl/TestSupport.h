#pragma once
// Helpers of the SDL backend tests: a scratch folder, generated pictures and sounds, and pixel
// reads of a captured PNG.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdl/DrawTypes.h"
#include "platform/services/Log.h"

struct SDL_Surface;

namespace pawpath::sdl::test {

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path TestFont();  // the OFL font kept beside the tests

// A PNG of one colour.
void WritePng(const std::filesystem::path& file, int width, int height, Rgba colour);
// A PNG of these pixels, row by row (width * height of them).
void WritePng(const std::filesystem::path& file, int width, int height, std::span<const Rgba> pixels);
// A 16-bit stereo WAV of a quiet tone.
void WriteWav(const std::filesystem::path& file, double seconds, int frequency = 44100);

// A PNG read back: its size and pixels.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const;
    int Height() const;
    Rgba At(int x, int y) const;
    // Pixels in [x0, x1) x [y0, y1) that differ from `background`.
    int CountNot(Rgba background, int x0, int y0, int x1, int y1) const;
    // The first and last column holding such pixels within rows [y0, y1); (-1, -1) when none.
    std::pair<int, int> InkColumns(Rgba background, int y0, int y1) const;

private:
    SDL_Surface* surface_;
};

// Colours equal within a tolerance (scaling and blending round).
bool Near(Rgba a, Rgba b, int tolerance = 3);
std::string ToString(Rgba c);

// An error line beginning with `prefix` (the rest is SDL's own wording), and how many there are.
bool HasErrorStartingWith(const Log::Capture& capture, std::string_view prefix);
int CountErrorsStartingWith(const Log::Capture& capture, std::string_view prefix);

}  // namespace pawpath::sdl::test

/*
 * Makes the scratch folders, PNG and WAV files that the SDL tests feed to the code they exercise,
 * and reads captured PNGs back for checking. The writers throw std::runtime_error on failure,
 * while a picture that cannot be loaded becomes an empty one of size 0 x 0. Pixel checks build on
 * each other: InkColumns asks CountNot about one column at a time, and CountNot compares each
 * pixel through Near. The log helpers count captured error lines by how they begin.
 */
#include "TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace pawpath::sdl::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test runs that share the temp folder apart.
    path_ = fs::temp_directory_path() / ("pawpath-sdl-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, because an exception leaving a
    // destructor would end the test program.
    fs::remove_all(path_, ec);
}

fs::path TestFont() { return fs::path(PAWPATH_SDL_TEST_DATA) / "Comfortaa-Regular.ttf"; }

void WritePng(const fs::path& file, int width, int height, Rgba colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    // IMG_SavePNG returns 0 on success. The surface is freed before the result is checked, so the
    // throw leaks nothing.
    const int saved = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (saved != 0) throw std::runtime_error("could not write " + file.string());
}

void WritePng(const fs::path& file, int width, int height, std::span<const Rgba> pixels) {
    // SDL is given only a pointer, so a short span would be read past its end. Widening before
    // multiplying keeps the product out of int range limits.
    if (pixels.size() != std::size_t(width) * std::size_t(height)) throw std::runtime_error("wrong pixel count");
    // The surface borrows the caller's pixels and SDL_FreeSurface leaves them alone. The cast only
    // satisfies SDL's non-const parameter, since saving just reads. The pitch of width * 4 relies
    // on Rgba being four packed bytes in r, g, b, a order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    const int saved = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (saved != 0) throw std::runtime_error("could not write " + file.string());
}

void WriteWav(const fs::path& file, double seconds, int frequency) {
    // A part of a frame is cut off. Half a second at 44100 gives 22050 frames, and at 4 bytes each
    // 88200 data bytes.
    const auto frames = std::uint32_t(seconds * frequency);
    const std::uint16_t channels = 2, bits = 16;
    const std::uint32_t dataBytes = frames * channels * (bits / 8);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(std::uint32_t(frequency));
    u32(std::uint32_t(frequency) * channels * (bits / 8));
    u16(channels * (bits / 8));
    u16(bits);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz sine with a peak of 2000 out of 32767; the same sample goes to left and right.
        const auto sample = std::int16_t(2000 * std::sin(2 * M_PI * 440.0 * i / frequency));
        u16(std::uint16_t(sample));
        u16(std::uint16_t(sample));
    }
    // A stream stays failed after a failed open or write, so one check here covers the calls
    // above.
    if (!out) throw std::runtime_error("could not write " + file.string());
}

Picture::Picture(const fs::path& file) : surface_(nullptr) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
        // Whatever format the file loads as, this fixes the byte order to r, g, b, a, which At
        // depends on.
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
}

Picture::~Picture() { SDL_FreeSurface(surface_); }

int Picture::Width() const { return surface_ ? surface_->w : 0; }
int Picture::Height() const { return surface_ ? surface_->h : 0; }

// There is no bounds check: the picture must be loaded and the position inside it. Rows are found
// by pitch, which may be larger than width * 4.
Rgba Picture::At(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

int Picture::CountNot(Rgba background, int x0, int y0, int x1, int y1) const {
    int n = 0;
    // Clamping to the picture lets callers pass a generous rectangle, and makes an empty picture
    // count 0 without reaching At.
    for (int y = std::max(0, y0); y < std::min(y1, Height()); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, Width()); ++x) {
            if (!Near(At(x, y), background, 8)) ++n;
        }
    }
    return n;
}

std::pair<int, int> Picture::InkColumns(Rgba background, int y0, int y1) const {
    int from = -1, to = -1;
    for (int x = 0; x < Width(); ++x) {
        // Blank columns between glyphs are skipped without ending the search, so ink in columns 3
        // and 7 alone gives (3, 7).
        if (CountNot(background, x, y0, x + 1, y1) == 0) continue;
        if (from < 0) from = x;
        to = x;
    }
    return {from, to};
}

bool Near(Rgba a, Rgba b, int tolerance) {
    auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

std::string ToString(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

bool HasErrorStartingWith(const Log::Capture& capture, std::string_view prefix) {
    return CountErrorsStartingWith(capture, prefix) > 0;
}

int CountErrorsStartingWith(const Log::Capture& capture, std::string_view prefix) {
    int n = 0;
    for (const LogLine& line : capture.Lines()) {
        if (line.level == LogLevel::Error && line.text.starts_with(prefix)) ++n;
    }
    return n;
}

}  // namespace pawpath::sdl::test

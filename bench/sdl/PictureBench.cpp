// Reading the game's backdrop as the start does: its 1500x2668 file resampled row by row to the
// 750x1334 screen, by the game's reader (the stream of StreamedPng for a file this large) and,
// beside it, by libpng on one thread as the game read it before.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/PictureFile.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/sdl/Resampler.h"

namespace pawpath::sdl {
namespace {

std::filesystem::path Backdrop() { return ResourcesFolder() / "Backgrounds" / "BG_02.png"; }

// A resampler to the screen whose rows go to `out`.
Resampler ToScreen(PictureSize size, std::vector<std::uint32_t>& out) {
    constexpr int kWidth = 750, kHeight = 1334;
    out.resize(std::size_t(kWidth) * kHeight);
    return Resampler(size.width, size.height, {0, 0, float(size.width), float(size.height)}, kWidth, kHeight,
                     [&out](int y, int rows, const std::uint32_t* pixels) {
                         std::copy(pixels, pixels + std::size_t(rows) * kWidth, out.begin() + std::ptrdiff_t(y) * kWidth);
                         return true;
                     });
}

void GameReader(benchmark::State& state) {
    std::string error;
    const auto size = ReadPictureSize(Backdrop(), error);
    if (!size) return state.SkipWithError(error.c_str());
    std::vector<std::uint32_t> out;
    for (auto _ : state) {
        Resampler resampler = ToScreen(*size, out);
        const bool read = ReadPictureRows(Backdrop(), *size, [&](int y, const std::uint8_t* rgba) { return resampler.Push(y, rgba); },
                                          error);
        if (!read || !resampler.Done()) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(GameReader)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng row by row with the transforms the game's libpng path sets for an RGB file.
void LibpngRows(benchmark::State& state) {
    std::string error;
    const auto size = ReadPictureSize(Backdrop(), error);
    if (!size) return state.SkipWithError(error.c_str());
    std::vector<std::uint32_t> out;
    std::vector<png_byte> row(std::size_t(size->width) * 4);
    for (auto _ : state) {
        std::FILE* file = std::fopen(Backdrop().c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (!file || !png || !info || setjmp(png_jmpbuf(png))) return state.SkipWithError("libpng failed");
        png_init_io(png, file);
#if defined(PNG_IGNORE_ADLER32)
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(png, info);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        Resampler resampler = ToScreen(*size, out);
        for (int y = 0; y < size->height; ++y) {
            png_read_row(png, row.data(), nullptr);
            if (!resampler.Push(y, row.data())) break;
        }
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(LibpngRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pawpath::sdl

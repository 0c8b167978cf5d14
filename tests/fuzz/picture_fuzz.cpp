// The picture reader on any file: the size is refused or within the limit, and the rows come
// top to bottom, each once, or the read fails with a reason. All three readers are reached: the
// whole-file one, the streamed one and libpng's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/PictureFile.h"

namespace {

// Pictures of more pixels are only sized: reading their rows costs time and memory the
// fuzzer spends better on other inputs.
constexpr long long kMostPixelsRead = 1 << 20;

const std::filesystem::path& Scratch() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pawpath-picture-fuzz-" + std::to_string(::getpid()) + ".png");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen(Scratch().c_str(), "wb");
        if (f == nullptr) std::abort();
        if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }
    std::string error;
    const auto picture = pawpath::sdl::ReadPictureSize(Scratch(), error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    const int w = picture->width, h = picture->height;
    if (w <= 0 || h <= 0 || w > pawpath::sdl::kMaxPictureSide || h > pawpath::sdl::kMaxPictureSide) std::abort();
    if (static_cast<long long>(w) * h > kMostPixelsRead) return 0;
    int next = 0;
    unsigned sum = 0;
    const bool read = pawpath::sdl::ReadPictureRows(
        Scratch(), *picture,
        [&](int y, const std::uint8_t* rgba) {
            if (y != next) std::abort();
            ++next;
            for (int x = 0; x < w * 4; ++x) sum += rgba[x];  // every byte of the row is readable
            return true;
        },
        error);
    if (read && next != h) std::abort();
    if (!read && error.empty()) std::abort();
    (void)sum;
    return 0;
}

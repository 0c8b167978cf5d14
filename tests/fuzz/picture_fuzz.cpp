// The picture reader on any file: the size is refused or within the limit, and the rows come
// top to bottom, each once, or the read fails with a reason. All three readers are reached: the
// whole-file one, the streamed one and libpng's. Each chunk's checksum is set right before the
// file is written, so the mutations reach past the checksums into what the chunks say.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void SetChecksums(std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        const std::uint32_t length = BigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) return;
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], length + 4));
        std::uint8_t* out = &bytes[at + 8 + length];
        out[0] = std::uint8_t(crc >> 24);
        out[1] = std::uint8_t(crc >> 16);
        out[2] = std::uint8_t(crc >> 8);
        out[3] = std::uint8_t(crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::vector<std::uint8_t> bytes(data, data + size);
        if (size > 8) SetChecksums(bytes);
        std::FILE* f = std::fopen(Scratch().c_str(), "wb");
        if (f == nullptr) std::abort();
        if (size > 0 && std::fwrite(bytes.data(), 1, size, f) != size) std::abort();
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

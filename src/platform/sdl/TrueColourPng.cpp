#include "platform/sdl/TrueColourPng.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/PngFormat.h"
#include "platform/sdl/PngRows.h"

namespace pawpath::sdl {
namespace {

using namespace png_format;

// Inflated rows held whole at most: a larger picture would raise the game's peak memory by
// them while it loads (a background at its file's size is 12 MB); those are streamed.
constexpr std::size_t kMostHeld = 4u << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f.get());
    if (size < long(sizeof kSignature) || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(std::size_t(size));
    return std::fread(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

// What the chunks say: the header and the compressed stream (the IDAT chunks joined).
struct Chunks {
    int width = 0;
    int height = 0;
    int channels = 0;  // 3 or 4
    std::vector<std::uint8_t> stream;
};

// The picture's rows as the stream inflates to: each row starts with its filter's byte.
std::size_t InflatedBytes(const Chunks& c) {
    return (std::size_t(c.width) * std::size_t(c.channels) + 1) * std::size_t(c.height);
}

// False for anything but a well-formed 8-bit RGB or RGBA file, not interlaced, without a colour
// key, whose critical chunks all pass their checksums.
bool ReadChunks(const std::vector<std::uint8_t>& bytes, Chunks& out) {
    if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return false;
    std::size_t at = sizeof kSignature;
    bool header = false, ended = false, dataSeen = false, dataDone = false;
    while (!ended) {
        if (bytes.size() - at < 12) return false;
        const std::uint32_t length = BigEndian(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (length > 0x7fffffffu || bytes.size() - at - 12 < length) return false;
        const std::uint8_t* data = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && libdeflate_crc32(0, type, length + 4) != BigEndian(data + length)) return false;
        if (!header) {
            // IHDR first: width, height, bit depth, colour type, compression, filter, interlace.
            if (!ChunkIs(type, "IHDR") || length != 13) return false;
            const std::uint32_t w = BigEndian(data), h = BigEndian(data + 4);
            if (w == 0 || h == 0 || w > std::uint32_t(kMaxPictureSide) || h > std::uint32_t(kMaxPictureSide)) return false;
            if (data[8] != 8 || (data[9] != kTrueColour && data[9] != kTrueColourAlpha)) return false;
            if (data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
            out.width = int(w);
            out.height = int(h);
            out.channels = data[9] == kTrueColour ? 3 : 4;
            // Too large to hold whole: libpng reads it row by row, so the rest is not looked at.
            if (InflatedBytes(out) > kMostHeld) return false;
            header = true;
        } else if (ChunkIs(type, "IDAT")) {
            if (dataDone) return false;  // the image data comes in consecutive chunks
            dataSeen = true;
            out.stream.insert(out.stream.end(), data, data + length);
        } else if (ChunkIs(type, "IEND")) {
            ended = true;
        } else if (ChunkIs(type, "tRNS") || ChunkIs(type, "IHDR")) {
            return false;  // a colour key makes pixels transparent: libpng's transform
        } else if (critical && !ChunkIs(type, "PLTE")) {
            return false;  // an unknown critical chunk (a suggested palette is allowed and unused)
        }
        if (dataSeen && !ChunkIs(type, "IDAT")) dataDone = true;
        at += 12 + std::size_t(length);
    }
    return header && dataSeen;
}

}  // namespace

bool ReadTrueColourRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row) {
    std::vector<std::uint8_t> bytes;
    Chunks chunks;
    if (!ReadWholeFile(file, bytes) || !ReadChunks(bytes, chunks)) return false;
    if (chunks.width != expected.width || chunks.height != expected.height) return false;
    bytes = {};
    const int bpp = chunks.channels;
    const std::size_t rowBytes = std::size_t(chunks.width) * std::size_t(bpp);
    const std::size_t stride = rowBytes + 1;  // each row starts with its filter's byte
    // kRowPadding bytes after the last row, for loads of 4 bytes at the last 3-byte pixel.
    const std::size_t rawBytes = InflatedBytes(chunks);
    const auto raw = std::make_unique_for_overwrite<std::uint8_t[]>(rawBytes + kRowPadding);
    std::memset(raw.get() + rawBytes, 0, kRowPadding);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    // Exactly the picture's bytes, or the file is left to libpng.
    const libdeflate_result inflated =
        libdeflate_zlib_decompress(inflater, chunks.stream.data(), chunks.stream.size(), raw.get(), rawBytes,
                                   nullptr);
    libdeflate_free_decompressor(inflater);
    if (inflated != LIBDEFLATE_SUCCESS) return false;
    chunks.stream = {};
    for (int y = 0; y < chunks.height; ++y) {
        if (raw[std::size_t(y) * stride] > 4) return false;  // no such filter
    }
    // From here on nothing can fail: rows are handed on.
    const std::vector<std::uint8_t> zeros(rowBytes + kRowPadding, 0);
    std::vector<std::uint8_t> rgba(bpp == 3 ? std::size_t(chunks.width) * 4 : 0);
    for (int y = 0; y < chunks.height; ++y) {
        std::uint8_t* line = &raw[std::size_t(y) * stride];
        const std::uint8_t* up = y > 0 ? line - stride + 1 : zeros.data();
        Unfilter(line[0], bpp, line + 1, up, rowBytes);
        const std::uint8_t* out = line + 1;
        if (bpp == 3) {
            ToRgba(line + 1, rgba.data(), chunks.width);
            out = rgba.data();
        }
        if (!row(y, out)) break;
    }
    return true;
}

}  // namespace pawpath::sdl

#include "platform/sdl/StreamedPng.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/PngFormat.h"
#include "platform/sdl/PngRows.h"
#include "platform/sdl/RowRing.h"

namespace pawpath::sdl {
namespace {

using namespace png_format;

// Compressed bytes read from the file at a time.
constexpr std::size_t kReadBytes = 64 * 1024;
// Rows made ahead of the next step at most: enough that no step waits on another for long.
constexpr int kRingRows = 32;

bool Letters(const std::uint8_t* type) {
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadExactly(std::FILE* f, void* out, std::size_t n) { return std::fread(out, 1, n, f) == n; }

// The image data of the file, chunk after chunk, as one stream; each chunk's checksum is checked
// when the stream reaches its end.
class ImageData {
public:
    ImageData(std::FILE* f, std::uint32_t firstLength) : file_(f), left_(firstLength) {
        static constexpr std::uint8_t kType[4] = {'I', 'D', 'A', 'T'};
        crc_ = std::uint32_t(libdeflate_crc32(0, kType, 4));
    }

    // Up to n bytes of the stream into `out`: 0 at its end, and once the file turned out damaged.
    std::size_t Read(std::uint8_t* out, std::size_t n) {
        while (left_ == 0) {
            if (ended_ || !NextChunk()) return 0;
        }
        const std::size_t take = n < left_ ? n : std::size_t(left_);
        if (!ReadExactly(file_, out, take)) return 0;
        crc_ = std::uint32_t(libdeflate_crc32(crc_, out, take));
        left_ -= std::uint32_t(take);
        return take;
    }
    // The rest of the current chunk, read only to check its checksum: true when it matches.
    bool FinishChunk() {
        std::uint8_t skipped[4096];
        while (left_ > 0) {
            const std::size_t take = left_ < sizeof skipped ? std::size_t(left_) : sizeof skipped;
            if (!ReadExactly(file_, skipped, take)) return false;
            crc_ = std::uint32_t(libdeflate_crc32(crc_, skipped, take));
            left_ -= std::uint32_t(take);
        }
        std::uint8_t stored[4];
        return ReadExactly(file_, stored, 4) && BigEndian(stored) == crc_;
    }

private:
    // Past the checksum of the chunk just read, and into the next one when it is image data too.
    bool NextChunk() {
        std::uint8_t bytes[12];
        if (!ReadExactly(file_, bytes, 12) || BigEndian(bytes) != crc_) return false;
        const std::uint32_t length = BigEndian(bytes + 4);
        if (!ChunkIs(bytes + 8, "IDAT") || length > 0x7fffffffu) {
            ended_ = true;  // the data stops here
            return false;
        }
        left_ = length;
        crc_ = std::uint32_t(libdeflate_crc32(0, bytes + 8, 4));
        return true;
    }

    std::FILE* file_;
    std::uint32_t left_;
    std::uint32_t crc_ = 0;
    bool ended_ = false;
};

struct Header {
    int width = 0;
    int height = 0;
    int channels = 0;  // 3 or 4
};

// The chunks before the image data, up to the first IDAT's length and type. False for anything
// but an 8-bit RGB or RGBA file of the expected size, not interlaced, without a colour key or an
// unknown critical chunk, whose critical chunks pass their checksums.
bool ReadUpToImageData(std::FILE* f, PictureSize expected, Header& h, std::uint32_t& firstLength) {
    std::uint8_t signature[8];
    if (!ReadExactly(f, signature, 8) || std::memcmp(signature, kSignature, 8) != 0) return false;
    bool header = false;
    for (;;) {
        std::uint8_t start[8];
        if (!ReadExactly(f, start, 8)) return false;
        const std::uint32_t length = BigEndian(start);
        const std::uint8_t* type = start + 4;
        if (length > 0x7fffffffu || !Letters(type)) return false;
        const bool critical = (type[0] & 0x20) == 0;
        if (header && ChunkIs(type, "IDAT")) {
            firstLength = length;
            return true;
        }
        if (!critical) {
            if (ChunkIs(type, "tRNS")) return false;  // a colour key makes pixels transparent: libpng's transform
            if (std::fseek(f, long(length) + 4, SEEK_CUR) != 0) return false;
            continue;
        }
        // The only critical chunks before the data: the header first, then perhaps a suggested
        // palette (unused for true colour).
        const bool ihdr = !header && ChunkIs(type, "IHDR") && length == 13;
        const bool plte = header && ChunkIs(type, "PLTE") && length >= 3 && length <= 768 && length % 3 == 0;
        if (!ihdr && !plte) return false;
        std::uint8_t data[768 + 4];
        if (!ReadExactly(f, data, length + 4)) return false;
        std::uint32_t crc = std::uint32_t(libdeflate_crc32(0, type, 4));
        crc = std::uint32_t(libdeflate_crc32(crc, data, length));
        if (crc != BigEndian(data + length)) return false;
        if (ihdr) {
            const std::uint32_t w = BigEndian(data), hh = BigEndian(data + 4);
            if (w != std::uint32_t(expected.width) || hh != std::uint32_t(expected.height)) return false;
            if (data[8] != 8 || (data[9] != kTrueColour && data[9] != kTrueColourAlpha)) return false;
            if (data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
            h.width = expected.width;
            h.height = expected.height;
            h.channels = data[9] == kTrueColour ? 3 : 4;
            header = true;
        }
    }
}

// The zlib stream's two header bytes: deflate, a window of at most 32 KB, no preset dictionary.
bool PlainZlibHeader(const std::uint8_t* b) {
    return (b[0] & 0x0f) == 8 && (b[0] >> 4) <= 7 && (b[0] * 256 + b[1]) % 31 == 0 && (b[1] & 0x20) == 0;
}

// What libpng checks after the last row and before handing it on: the rest of the stream is
// inflated (its errors and any data past the picture are only warnings to libpng), and the chunk
// the stream stopped in must pass its checksum. False when it does not, or when the image data
// ran out before the stream's end.
bool FinishStream(z_stream& z, bool ended, ImageData& data, std::vector<std::uint8_t>& input) {
    std::uint8_t scratch[1024];
    while (!ended) {
        if (z.avail_in == 0) {
            const std::size_t n = data.Read(input.data(), input.size());
            if (n == 0) return false;
            z.next_in = input.data();
            z.avail_in = uInt(n);
        }
        z.next_out = scratch;
        z.avail_out = uInt(sizeof scratch);
        const int result = inflate(&z, Z_NO_FLUSH);
        // Stopped by the stream's end, a fault in it, or nothing more coming out.
        ended = result != Z_OK || z.avail_out == sizeof scratch;
    }
    return data.FinishChunk();
}

// On the first worker: the rows as they inflate, each with its filter's byte first.
void InflateRows(const Header& h, ImageData& data, RowRing& raw) {
    const std::size_t stride = std::size_t(h.width) * std::size_t(h.channels) + 1;
    std::vector<std::uint8_t> input(kReadBytes);
    z_stream z{};
    // Raw deflate: the header was read already, and the stream's checksum is not checked (libpng
    // does not check it either; each chunk's checksum guards the data).
    if (inflateInit2(&z, -15) != Z_OK) return raw.Fail();
    bool ok = true, ended = false;
    for (int y = 0; ok && y < h.height; ++y) {
        if (!raw.Claim(y)) break;
        z.next_out = raw.Slot(y);
        z.avail_out = uInt(stride);
        while (ok && z.avail_out > 0) {
            if (z.avail_in == 0) {
                const std::size_t n = data.Read(input.data(), input.size());
                if (n == 0) {
                    ok = false;
                    break;
                }
                z.next_in = input.data();
                z.avail_in = uInt(n);
            }
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ok = z.avail_out == 0;
                ended = true;
                break;
            }
            ok = result == Z_OK || (result == Z_BUF_ERROR && z.avail_in == 0);
        }
        if (ok && y == h.height - 1) ok = FinishStream(z, ended, data, input);
        if (ok) raw.Publish(y);
    }
    inflateEnd(&z);
    if (!ok) raw.Fail();
}

// On the second worker: the rows unfiltered (each against the one above, which stays in its
// slot until then) and made RGBA.
void UnfilterRows(const Header& h, RowRing& raw, RowRing& rgba) {
    const int bpp = h.channels;
    const std::size_t rowBytes = std::size_t(h.width) * std::size_t(bpp);
    const std::vector<std::uint8_t> zeros(rowBytes + kRowPadding, 0);
    const std::uint8_t* above = zeros.data();
    for (int y = 0; y < h.height; ++y) {
        if (!raw.Take(y)) return rgba.Fail();
        std::uint8_t* line = raw.Slot(y);
        if (line[0] > 4) {  // no such filter
            raw.NoMore();
            return rgba.Fail();
        }
        Unfilter(line[0], bpp, line + 1, above, rowBytes);
        if (!rgba.Claim(y)) return raw.NoMore();
        if (bpp == 3) {
            ToRgba(line + 1, rgba.Slot(y), h.width);
        } else {
            std::memcpy(rgba.Slot(y), line + 1, rowBytes);
        }
        rgba.Publish(y);
        if (y > 0) raw.Release(y - 1);
        above = line + 1;
    }
    raw.Release(h.height - 1);
}

}  // namespace

StreamedRead ReadStreamedRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return StreamedRead::NotMine;
    Header h;
    std::uint32_t firstLength = 0;
    if (!ReadUpToImageData(f.get(), expected, h, firstLength) || firstLength < 2) return StreamedRead::NotMine;
    ImageData data(f.get(), firstLength);
    std::uint8_t zlibHeader[2];
    if (data.Read(zlibHeader, 1) != 1 || data.Read(zlibHeader + 1, 1) != 1 || !PlainZlibHeader(zlibHeader))
        return StreamedRead::NotMine;

    // Inflating, unfiltering and resampling (the caller's part) each take a third of the work,
    // so each has a thread; the rows between them wait in two small rings.
    RowRing raw(std::size_t(h.width) * std::size_t(h.channels) + 1 + kRowPadding, kRingRows, h.height);
    RowRing rgba(std::size_t(h.width) * 4, kRingRows, h.height);
    std::thread inflater, unfilterer;
    try {
        inflater = std::thread([&] { InflateRows(h, data, raw); });
        unfilterer = std::thread([&] { UnfilterRows(h, raw, rgba); });
    } catch (const std::system_error&) {
        // No threads to be had: libpng reads it on this one.
        raw.NoMore();
        if (inflater.joinable()) inflater.join();
        return StreamedRead::NotMine;
    }
    StreamedRead result = StreamedRead::Read;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* pixels = rgba.Take(y);
        if (!pixels) {
            result = StreamedRead::Damaged;
            break;
        }
        const bool more = row(y, pixels);
        rgba.Release(y);
        if (!more) break;
    }
    rgba.NoMore();
    raw.NoMore();
    unfilterer.join();
    inflater.join();
    return result;
}

}  // namespace pawpath::sdl

#include "platform/sdl/PictureFile.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(PAWPATH_HAVE_LIBDEFLATE)
#include "platform/sdl/StreamedPng.h"
#include "platform/sdl/TrueColourPng.h"
#endif

namespace pawpath::sdl {
namespace {

// libpng reports errors by jumping back to the last setjmp. Everything a read touches lives in
// this object, in memory, owned by a caller above the jump: the jump skips no destructor and
// clobbers nothing. Only the functions that call libpng set the jump, and they hold no objects
// of their own across libpng calls.
struct PngReader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = {};
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> pixels;     // one row, or the whole of an interlaced picture
    std::vector<png_bytep> rowPointers;  // into pixels, for an interlaced picture

    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
    void Fail(const char* why) { std::snprintf(message, sizeof message, "%s", why); }
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    if (auto* reader = static_cast<PngReader*>(png_get_error_ptr(png))) reader->Fail(message ? message : "bad data");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}  // e.g. a doubtful colour profile: the pixels are fine

// The header, and the transforms that make every row 8-bit RGBA whatever the file holds.
bool ReadHeader(PngReader& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_set_sig_bytes(r.png, 8);
#if defined(PNG_IGNORE_ADLER32)
    // Each chunk's CRC still guards the data; the stream's second checksum costs a tenth of the read.
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(r.png, r.info);
    r.width = int(png_get_image_width(r.png, r.info));
    r.height = int(png_get_image_height(r.png, r.info));
    if (r.width <= 0 || r.height <= 0 || r.width > kMaxPictureSide || r.height > kMaxPictureSide) {
        std::snprintf(r.message, sizeof r.message, "the picture is %dx%d, more than %d on a side", r.width, r.height,
                      kMaxPictureSide);
        return false;
    }
    const int type = png_get_color_type(r.png, r.info);
    const bool transparency = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(r.png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(r.png);
    if (transparency) png_set_tRNS_to_alpha(r.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    r.interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    if (r.interlaced) png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != std::size_t(r.width) * 4) {
        r.Fail("unexpected row layout");
        return false;
    }
    return true;
}

bool Open(PngReader& r, const std::filesystem::path& file) {
    // Without waiting, and only a regular file: a FIFO in the resources would hold the load.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.Fail(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        r.Fail("not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    r.file = ::fdopen(fd, "rb");
    if (!r.file) {
        r.Fail(std::strerror(errno));
        ::close(fd);
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, r.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        r.Fail("not a PNG file");
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnPngError, OnPngWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info) {
        r.Fail("out of memory");
        return false;
    }
    return ReadHeader(r);
}

// `r.pixels` holds one row; `row` is called between libpng calls, never inside one.
bool ReadRowByRow(PngReader& r, const PictureRow& row) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    for (int y = 0; y < r.height; ++y) {
        png_read_row(r.png, r.pixels.data(), nullptr);
        if (!row(y, r.pixels.data())) break;
    }
    return true;
}

// `r.pixels` holds the whole picture and `r.rowPointers` point into it.
bool ReadWhole(PngReader& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, r.rowPointers.data());
    return true;
}

#if defined(PAWPATH_HAVE_LIBDEFLATE)
// A file the streamed reader found damaged after handing on some rows: the error is libpng's, as
// for every other file it refuses (its rows go nowhere).
bool DamagedAfterRows(const std::filesystem::path& file, PictureSize expected, std::string& error) {
    PngReader r;
    bool read = Open(r, file) && r.width == expected.width && r.height == expected.height && !r.interlaced;
    if (read) {
        r.pixels.resize(std::size_t(r.width) * 4);
        read = ReadRowByRow(r, [](int, const std::uint8_t*) { return true; });
    }
    error = read || r.message[0] == '\0' ? "the picture's data is damaged" : r.message;
    return false;
}
#endif

}  // namespace

std::optional<PictureSize> ReadPictureSize(const std::filesystem::path& file, std::string& error) {
    PngReader r;
    if (!Open(r, file)) {
        error = r.message;
        return std::nullopt;
    }
    return PictureSize{r.width, r.height};
}

bool ReadPictureRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row,
                     std::string& error) {
#if defined(PAWPATH_HAVE_LIBDEFLATE)
    // The game's own pictures take the fast road, inflated whole or, when too large for that, as
    // a stream; libpng reads the rest, and says what is wrong.
    if (ReadTrueColourRows(file, expected, row)) return true;
    switch (ReadStreamedRows(file, expected, row)) {
        case StreamedRead::Read: return true;
        case StreamedRead::Damaged: return DamagedAfterRows(file, expected, error);
        case StreamedRead::NotMine: break;
    }
#endif
    PngReader r;
    bool read = Open(r, file);
    if (read && (r.width != expected.width || r.height != expected.height)) {
        std::snprintf(r.message, sizeof r.message, "the picture is now %dx%d, not %dx%d", r.width, r.height,
                      expected.width, expected.height);
        read = false;
    }
    const std::size_t rowBytes = std::size_t(r.width) * 4;
    if (read && !r.interlaced) {
        r.pixels.resize(rowBytes);
        read = ReadRowByRow(r, row);
    } else if (read) {
        r.pixels.resize(rowBytes * std::size_t(r.height));
        r.rowPointers.resize(std::size_t(r.height));
        for (int y = 0; y < r.height; ++y) r.rowPointers[std::size_t(y)] = &r.pixels[rowBytes * std::size_t(y)];
        read = ReadWhole(r);
        for (int y = 0; read && y < r.height; ++y) {
            if (!row(y, r.rowPointers[std::size_t(y)])) break;
        }
    }
    if (!read) error = r.message;
    return read;
}

}  // namespace pawpath::sdl

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/PictureFile.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/sdl/StreamedPng.h"
#include "platform/sdl/TrueColourPng.h"

namespace pawpath::sdl {
namespace {
namespace fs = std::filesystem;

using Rows = std::vector<std::uint8_t>;  // every row's RGBA bytes, top to bottom

// What libpng alone makes of the file, as 8-bit RGBA; `message` says why when it cannot.
bool ReadWithLibpng(const fs::path& file, Rows& rgba, PictureSize& size, std::string* message = nullptr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    bool read = png_image_begin_read_from_file(&image, file.c_str()) != 0;
    if (read) {
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        size = {int(image.width), int(image.height)};
        read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    }
    if (message) *message = image.message;
    png_image_free(&image);
    return read;
}

// The rows a reader hands on, in order.
PictureRow Collect(PictureSize size, Rows& rgba, int& next) {
    rgba.clear();
    next = 0;
    return [&rgba, &next, size](int y, const std::uint8_t* row) {
        EXPECT_EQ(y, next++);
        rgba.insert(rgba.end(), row, row + std::size_t(size.width) * 4);
        return true;
    };
}

// What the fast reader makes of it: false when it leaves the file to libpng.
bool ReadFast(const fs::path& file, PictureSize size, Rows& rgba) {
    int next = 0;
    return ReadTrueColourRows(file, size, Collect(size, rgba, next)) && next == size.height;
}

// What the streamed reader makes of it.
StreamedRead ReadStreamed(const fs::path& file, PictureSize size, Rows& rgba, int& rows) {
    return ReadStreamedRows(file, size, Collect(size, rgba, rows));
}

// A w x h 8-bit RGB or RGBA file of noise with smooth stretches (so every filter has work),
// every row written with `filters` (libpng picks among them row by row). `chunkBytes`, when
// given, cuts the image data into chunks of at most that many bytes.
void WriteTrueColour(const fs::path& file, int w, int h, bool alpha, int filters, unsigned seed,
                     std::size_t chunkBytes = 0) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    if (chunkBytes) png_set_compression_buffer_size(png, chunkBytes);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    std::mt19937 random(seed);
    std::vector<png_byte> row(std::size_t(w * channels));
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * channels; ++i) {
            const bool smooth = (i / channels + y) % 7 < 4;
            row[std::size_t(i)] = png_byte(smooth ? (i * 3 + y * 5) % 256 : int(random() % 256));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Both of the game's readers, on files of every filter, RGB and RGBA, of more rows than the
// streamed reader's rings hold, and with the image data in one chunk or cut into many.
TEST(SdlPngReaders, ReadEveryFilterExactlyAsLibpngDoes) {
    struct Case {
        const char* name;
        int filters;
    };
    const Case filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                            {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
    const PictureSize sizes[] = {{1, 1}, {5, 3}, {33, 17}, {33, 97}, {250, 140}};
    test::TempDir dir;
    unsigned seed = 1;
    for (const Case& c : filters) {
        for (const bool alpha : {false, true}) {
            for (const PictureSize size : sizes) {
                for (const std::size_t chunkBytes : {std::size_t(0), std::size_t(61)}) {
                    const std::string what = std::string(c.name) + (alpha ? " rgba " : " rgb ") +
                                             std::to_string(size.width) + "x" + std::to_string(size.height) +
                                             " chunks of " + std::to_string(chunkBytes);
                    const fs::path file = dir.Path() / "picture.png";
                    WriteTrueColour(file, size.width, size.height, alpha, c.filters, seed++, chunkBytes);
                    Rows want, whole, streamed;
                    PictureSize read;
                    int rows = 0;
                    ASSERT_TRUE(ReadWithLibpng(file, want, read)) << what;
                    ASSERT_TRUE(ReadFast(file, size, whole)) << what;
                    EXPECT_TRUE(whole == want) << what;
                    ASSERT_EQ(ReadStreamed(file, size, streamed, rows), StreamedRead::Read) << what;
                    EXPECT_EQ(rows, size.height) << what;
                    EXPECT_TRUE(streamed == want) << what;
                }
            }
        }
    }
}

TEST(SdlTrueColourPng, ReadsTheGamesPicturesExactlyAsLibpngDoes) {
    int pictures = 0, fast = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ResourcesFolder())) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        Rows want, got;
        PictureSize size;
        ASSERT_TRUE(ReadWithLibpng(entry.path(), want, size)) << entry.path();
        // The large ones (the backgrounds) are not held whole: the streamed reader takes them.
        const bool small = size.width * size.height <= 1 << 20;
        const bool read = ReadFast(entry.path(), size, got);
        EXPECT_EQ(read, small) << entry.path();
        if (!read) continue;
        ++fast;
        EXPECT_TRUE(got == want) << entry.path();
    }
    EXPECT_GT(pictures, 50);
    EXPECT_GT(fast, 50);
}

TEST(SdlTrueColourPng, LeavesOtherAndDamagedFilesToLibpng) {
    test::TempDir dir;
    const fs::path good = dir.Path() / "good.png";
    WriteTrueColour(good, 40, 30, true, PNG_ALL_FILTERS, 9);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto variant = [&](const char* name, std::string data) {
        const fs::path file = dir.Path() / name;
        std::ofstream(file, std::ios::binary) << data;
        return file;
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x10);  // inside the image data
    std::string interlaced = bytes;
    interlaced[28] = 1;  // the header's interlace byte (its checksum no longer matches either)

    const PictureSize size{40, 30};
    const auto keep = [](int, const std::uint8_t*) { return true; };
    EXPECT_TRUE(ReadTrueColourRows(good, size, keep));
    EXPECT_FALSE(ReadTrueColourRows(good, {40, 31}, keep)) << "another size";
    EXPECT_FALSE(ReadTrueColourRows(dir.Path() / "missing.png", size, keep));
    EXPECT_FALSE(ReadTrueColourRows(variant("cut.png", bytes.substr(0, bytes.size() - 20)), size, keep));
    EXPECT_FALSE(ReadTrueColourRows(variant("flipped.png", flipped), size, keep));
    EXPECT_FALSE(ReadTrueColourRows(variant("interlaced.png", interlaced), size, keep));
    EXPECT_FALSE(ReadTrueColourRows(variant("text.png", "not a picture at all"), size, keep));
    // Grey and 16-bit files are libpng's.
    const std::vector<std::uint16_t> samples(4 * 4 * 4, 0x1234);
    for (const png_uint_32 format : {png_uint_32(PNG_FORMAT_GRAY), png_uint_32(PNG_FORMAT_LINEAR_RGB_ALPHA)}) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 4;
        image.height = 4;
        image.format = format;
        const fs::path other = dir.Path() / "other.png";
        ASSERT_TRUE(png_image_write_to_file(&image, other.c_str(), 0, samples.data(), 0, nullptr)) << format;
        EXPECT_FALSE(ReadTrueColourRows(other, {4, 4}, keep)) << format;
    }

    // A row that is not wanted ends the reading, and it still counts as read.
    int rows = 0;
    EXPECT_TRUE(ReadTrueColourRows(good, size, [&](int, const std::uint8_t*) { return ++rows < 3; }));
    EXPECT_EQ(rows, 3);
    // Whatever the fast reader leaves, ReadPictureRows still reads or refuses with a reason.
    std::string error;
    EXPECT_FALSE(ReadPictureRows(variant("flipped2.png", flipped), size, keep, error));
    EXPECT_FALSE(error.empty());
}

// The pictures too large to be inflated whole come through ReadPictureRows as libpng reads them.
TEST(SdlStreamedPng, TheGamesLargePicturesReadExactlyAsLibpngDoes) {
    int large = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ResourcesFolder())) {
        if (entry.path().extension() != ".png") continue;
        Rows want, got;
        PictureSize size;
        ASSERT_TRUE(ReadWithLibpng(entry.path(), want, size)) << entry.path();
        if (size.width * size.height <= 1 << 20) continue;
        ++large;
        int rows = 0;
        std::string error;
        EXPECT_TRUE(ReadPictureRows(entry.path(), size, Collect(size, got, rows), error)) << entry.path() << error;
        EXPECT_EQ(rows, size.height) << entry.path();
        EXPECT_TRUE(got == want) << entry.path();
    }
    EXPECT_GE(large, 4);  // the three backgrounds and the tap-to-start shade
}

TEST(SdlStreamedPng, LeavesOtherFilesToLibpngAndDamageIsLibpngsError) {
    test::TempDir dir;
    const PictureSize size{120, 90};
    const fs::path good = dir.Path() / "good.png";
    WriteTrueColour(good, size.width, size.height, false, PNG_ALL_FILTERS, 5, 200);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto variant = [&](const char* name, std::string data) {
        const fs::path file = dir.Path() / name;
        std::ofstream(file, std::ios::binary) << data;
        return file;
    };
    std::string interlaced = bytes;
    interlaced[28] = 1;  // the header's interlace byte (its checksum no longer matches either)
    std::string flipped = bytes;
    flipped[bytes.size() * 3 / 4] = char(flipped[bytes.size() * 3 / 4] ^ 0x10);  // in a later chunk of data

    // Left before any row: another size, another kind, a damaged header.
    Rows got;
    int rows = 0;
    EXPECT_EQ(ReadStreamed(good, {120, 91}, got, rows), StreamedRead::NotMine);
    EXPECT_EQ(ReadStreamed(dir.Path() / "missing.png", size, got, rows), StreamedRead::NotMine);
    EXPECT_EQ(ReadStreamed(variant("interlaced.png", interlaced), size, got, rows), StreamedRead::NotMine);
    EXPECT_EQ(ReadStreamed(variant("text.png", "not a picture at all"), size, got, rows), StreamedRead::NotMine);
    EXPECT_EQ(rows, 0);

    // Found later: some rows went on, and ReadPictureRows gives libpng's own reason.
    struct Damage {
        const char* name;
        std::string data;
    };
    const Damage damages[] = {{"flipped.png", flipped}, {"cut.png", bytes.substr(0, bytes.size() * 2 / 3)}};
    for (const Damage& d : damages) {
        const fs::path file = variant(d.name, d.data);
        EXPECT_EQ(ReadStreamed(file, size, got, rows), StreamedRead::Damaged) << d.name;
        EXPECT_GT(rows, 0) << d.name;
        EXPECT_LT(rows, size.height) << d.name;
        Rows unused;
        PictureSize read;
        std::string libpngSays, error;
        ASSERT_FALSE(ReadWithLibpng(file, unused, read, &libpngSays)) << d.name;
        EXPECT_FALSE(ReadPictureRows(file, size, [](int, const std::uint8_t*) { return true; }, error)) << d.name;
        EXPECT_EQ(error, libpngSays) << d.name;
    }

    // A row that is not wanted ends the reading, and it still counts as read.
    rows = 0;
    EXPECT_EQ(ReadStreamedRows(good, size, [&](int, const std::uint8_t*) { return ++rows < 3; }), StreamedRead::Read);
    EXPECT_EQ(rows, 3);
}

}  // namespace
}  // namespace pawpath::sdl

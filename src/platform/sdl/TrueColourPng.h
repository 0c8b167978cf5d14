#pragma once
// The PNG files the game ships, 8-bit RGB or RGBA and not interlaced, read fast: the whole
// compressed stream is inflated at once with libdeflate (five times zlib's speed), then the rows
// are unfiltered and handed on one by one. The inflated rows are held whole while they are read
// (3 or 4 bytes a pixel, plus one a row), so only pictures of up to 4 MB of rows come this way.
//
// Any other file, and any file this reader doubts (a damaged stream, a checksum that does not
// match, more or less data than the picture needs, a colour key), is left to the next reader
// (the streamed one for larger pictures, then libpng, which decides how it reads and what its
// error says): the rows are handed on only once all of them are known good, so a file left to
// them has handed on nothing.
#include <filesystem>

#include "platform/sdl/PictureFile.h"

namespace pawpath::sdl {

// True when it read the file: every row of the `expected` size was handed on, top to bottom,
// until `row` wanted no more. False when the file is left to the others (ReadPictureRows).
bool ReadTrueColourRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row);

}  // namespace pawpath::sdl

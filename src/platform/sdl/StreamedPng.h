#pragma once
// The game's 8-bit RGB and RGBA PNG files too large to inflate whole (the 1500x2668 backgrounds:
// 12 MB of rows), read as a stream: a worker thread reads the file, inflates it with zlib a few
// rows at a time and unfilters them, while the calling thread takes the rows (to resample them)
// as they come. Only a few rows are held at once, and the two halves of the work overlap.
//
// What libpng would refuse or transform differently (another kind of file, a colour key, an
// unknown critical chunk, a damaged header) is left to it before any row is handed on. Damage
// found later in the stream (a checksum that does not match, data that does not inflate, too
// little of it) is found after some rows were handed on, as libpng finds it too.
#include <filesystem>

#include "platform/sdl/PictureFile.h"

namespace pawpath::sdl {

enum class StreamedRead {
    Read,      // every row of the `expected` size was handed on, top to bottom, or `row` wanted no more
    NotMine,   // nothing was handed on: the file is libpng's to read
    Damaged,   // some rows were handed on, then the file turned out damaged
};

// Rows are handed to `row` on the calling thread, as ReadPictureRows hands them.
StreamedRead ReadStreamedRows(const std::filesystem::path& file, PictureSize expected, const PictureRow& row);

}  // namespace pawpath::sdl

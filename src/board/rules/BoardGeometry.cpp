/*
 * Scales the tile's measured size and shrinks width and height to the overlapping pitch, while
 * depth keeps its full scaled size.
 */
#include "board/rules/BoardGeometry.h"

namespace pawpath {

BoardGeometry BoardGeometry::ForTile(float tileW, float tileH, float tileD, float tileScale,
                                     int rows, int cols) {
    return BoardGeometry{tileScale * tileW * kPitchShareX, tileScale * tileH * kPitchShareY, tileScale * tileD,
                         rows, cols};
}

}  // namespace pawpath

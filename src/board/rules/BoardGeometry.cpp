#include "board/rules/BoardGeometry.h"

namespace pawpath {

BoardGeometry BoardGeometry::ForTile(float tileW, float tileH, float tileD, float tileScale,
                                     int rows, int cols) {
    return BoardGeometry{tileScale * tileW * 0.9f, tileScale * tileH * 0.92f, tileScale * tileD,
                         rows, cols};
}

}  // namespace pawpath

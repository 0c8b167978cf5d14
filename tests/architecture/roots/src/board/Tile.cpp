/*
 * Returns the constant 1, which ScreenValue passes on unchanged.
 */
#include "board/Tile.h"
int TileValue() { return 1; }

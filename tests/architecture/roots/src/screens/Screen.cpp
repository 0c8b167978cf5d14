/*
 * Passes TileValue through, so screens depend downward on the board.
 */
#include "screens/Screen.h"
#include "board/Tile.h"
int ScreenValue() { return TileValue(); }

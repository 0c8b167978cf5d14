// Down two layers: the board and, in a folder inside the board's, the rules.
#include "board/Tile.h"
#include "board/rules/Rule.h"
int ScreensPeek() { return TileValue() + RuleValue(); }

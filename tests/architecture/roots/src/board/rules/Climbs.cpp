// Up: the rules include the board folder that holds theirs.
#include "board/Tile.h"
#include "board/rules/Rule.h"
int RulesClimb() { return TileValue() + RuleValue(); }

#pragma once
// Every scene the game can load, registered by name with the current engine before the first
// scene loads. Each scene's builder adds its registration here.
#include "board/rules/LevelTable.h"

namespace pawpath {

// `levels`: the level table the board scene plays (read and checked by the app).
void RegisterScenes(const GridData& levels);

}  // namespace pawpath

#pragma once
// Every scene the game can load, registered by name with the current engine before the first
// scene loads. Each scene's builder adds its registration here.
#include <string>

#include "board/rules/LevelTable.h"

namespace pawpath {

// `levels`: the level table the board scene plays (read and checked by the app). `friendRelay`:
// where a friend battle finds its relay ("HOST:PORT"); the battle scene plays a friend when a
// friend room name is saved, else the practice bot.
void RegisterScenes(const GridData& levels, const std::string& friendRelay = "127.0.0.1:7777");

}  // namespace pawpath

#pragma once
// The "GameOffline" scene: the board (GameOfflineBoard) with the camera adapted to tall screens
// and a random background, the HUD, the tap-to-start overlay, the continue popup, the ending
// overlay, the pause popup and the rate prompt, all wired to the board controller.
#include "board/AnimalPrefabs.h"
#include "board/GameManagerOffline.h"
#include "board/rules/LevelTable.h"

namespace pawpath {

// Builds the objects in the current scene and returns the controller; it plays the saved level
// from its first frame. Pictures come from `loadSprite`; the game passes LoadSprite.
GameManagerOffline& BuildGameOfflineScene(const GridData& levels, const SpriteSource& loadSprite);

// Registers "GameOffline" with the current engine, over this level table.
void RegisterGameOfflineScene(GridData levels, SpriteSource loadSprite);

}  // namespace pawpath

#pragma once
// The board half of the "GameOffline" scene: the main camera, the board controller with the
// level table and the tile face pictures, the tile template (face, highlight border, touch
// collider) and the path line template. The full scene builder adds the screen's UI around it.
#include "board/AnimalPrefabs.h"
#include "board/GameManagerOffline.h"
#include "board/rules/LevelTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

#include <memory>
#include <vector>

namespace pawpath {

// The design canvas is 750 x 1334 pixels, 100 pixels to a world unit.
inline constexpr float kBoardCameraSize = 6.67f;
// Above every tile face (sorting order row + column), under the animal pictures and the lines.
inline constexpr int kBorderSortingOrder = 100;
// The path runs under the tiles: it shows through the emptied cells and the border it crosses,
// never over a tile's face; the sparkles of a match go over everything on the board.
inline constexpr int kLineSortingOrder = -1;
inline constexpr int kSparkleSortingOrder = 130;

// The pieces the battle board shares. The main camera over the design canvas:
void BuildBoardCamera();
// A tile object under `board`: the face (Tiles/Tile_Blue_01 until a colour is set), the touch
// collider and a "Border" child for the highlight, returned in `border`. Parked out of view.
GameObject& BuildTileObject(GameObject& board, const char* name, const SpriteSource& loadSprite,
                            Ref<GameObject>& border);
// The twelve tile faces, Tiles/Tile_{colour}_01 and _02.
std::vector<std::shared_ptr<const Sprite>> LoadTileFaces(const SpriteSource& loadSprite);
// The path line template under `board`, parked out of view.
SpriteRenderer& BuildLineTemplate(GameObject& board, const SpriteSource& loadSprite);

// Builds the objects in the current scene and returns the controller. Pictures come from
// `loadSprite` ("Tiles/Tile_Blue_01"...); the game passes LoadSprite.
GameManagerOffline& BuildGameOfflineBoard(const GridData& levels, const SpriteSource& loadSprite);

}  // namespace pawpath

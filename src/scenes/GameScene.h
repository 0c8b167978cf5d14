#pragma once
// The "GameScene" scene: the battle. The board (tile template, path line, camera adapted to tall
// screens, a random background) with the battle controller; the HUD (both players' times, the
// turn bar); the chat (button, four icons, both bubbles); the result screen and the rate prompt,
// all wired to their controllers.
#include <memory>

#include "battle/BattleOpponent.h"
#include "battle/GameManager.h"
#include "board/AnimalPrefabs.h"
#include "board/rules/LevelTable.h"

namespace pawpath {

// Makes the opponent of a new battle scene; null for a practice against the bot.
using OpponentSource = std::function<std::unique_ptr<BattleOpponent>()>;

// Builds the objects in the current scene and returns the controller; the battle starts in the
// first frame. Pictures come from `loadSprite`; the game passes LoadSprite.
GameManager& BuildGameScene(const GridData& levels, const SpriteSource& loadSprite,
                            const OpponentSource& opponent = {});

// Registers "GameScene" with the current engine, over this level table.
void RegisterGameScene(GridData levels, SpriteSource loadSprite, OpponentSource opponent = {});

}  // namespace pawpath

#pragma once
// The world behind a screen: one of the background pictures, chosen at random when the scene
// starts (BgManager), stretched to the screen's shape and drawn behind everything.
#include "board/AnimalPrefabs.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

inline constexpr int kBackgroundSortingOrder = -100;

GameObject& BuildSceneBackground(const SpriteSource& loadSprite);

}  // namespace pawpath

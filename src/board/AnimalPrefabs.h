#pragma once
// The animal pictures as prefabs, "Animals/{name}" for every name of ListAnimalName: an object
// with a SpriteRenderer of the picture and an Animator with two states, "Idle" (a gentle bob)
// and "Select" (a lively bounce). The picture is made to sit on a tile's top surface.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/Sprite.h"

namespace pawpath {

class Animator;

// Loads a picture by resource name ("Animals/Bat"); the game passes the drawing backend's
// loader, tests and benchmarks a stand-in that needs no textures.
using SpriteSource = std::function<std::shared_ptr<const Sprite>(std::string_view name)>;

// Drawn over every tile face, under the path lines.
inline constexpr int kAnimalSortingOrder = 110;

// Registers the 37 prefabs with the current engine. The picture is loaded each time a prefab
// is built.
void RegisterAnimalPrefabs(SpriteSource loadSprite);

// The two states, for any object that shows an animal picture.
void AddAnimalStates(Animator& animator);

}  // namespace pawpath

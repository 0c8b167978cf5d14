#pragma once
// Sprites from pictures by resource name, and prefabs made of one sprite.
//
// Every picture under assets/Resources/ is drawn at twice its design size, so a sprite made from
// one has 200 pixels per world unit: 1 unit = 100 design pixels = 200 picture pixels.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Sprite.h"
#include "platform/sdl/Texture.h"

namespace pawpath {

class GameObject;
class SpriteRenderer;

inline constexpr float kPicturePixelsPerUnit = 200;
inline constexpr float kDesignPixelsPerUnit = 100;

// The sprite of the picture `name` ("Tiles/Tile_Blue_01"): the whole texture, centred pivot,
// 200 pixels of the file per unit, named after the file ("Tile_Blue_01"). Pictures loaded smaller
// (Resources::SetPictureScale) keep their size in units. Null, after an error line, when no
// graphics are installed or the picture is missing or refused.
std::shared_ptr<const Sprite> LoadSprite(std::string_view name);
// What shows in place of the picture `name` when it is missing or damaged: a plain drawn picture
// of `designSize` (design pixels), named like the picture, so whatever shows it keeps its size and
// its touch area. The picture's own error line has been written by then; this adds none. Null when
// no graphics are installed.
std::shared_ptr<const Sprite> StandInSprite(std::string_view name, Vec2 designSize);
// A sprite showing the whole of `texture`.
std::shared_ptr<const Sprite> MakeSprite(sdl::TexturePtr texture, std::string name,
                                         float pixelsPerUnit = kPicturePixelsPerUnit);
// The last part of a resource name: "Animals/Bat" → "Bat".
std::string_view ResourceFileName(std::string_view name);
// A sprite's size on the design canvas (picture pixels ÷ pixels per unit × 100).
Vec2 DesignSize(const Sprite& sprite);
// The share of their files' size pictures need on a screen of width × height pixels: the 2x
// pictures are shown at the screen's design scale, so half size on the 750 x 1334 design screen.
float PictureScaleForScreen(int width, int height);

// What a sprite prefab adds to its root after the renderer is set (more components, children).
using SpritePrefabBuilder = std::function<void(GameObject& root, SpriteRenderer& renderer)>;

// Registers with the current engine a prefab under `path` ("Animals/Bat"): an object named after
// the file, carrying a SpriteRenderer that shows the picture of that name (loaded when the prefab
// is built), then whatever `extra` adds.
void RegisterSpritePrefab(std::string path, SpritePrefabBuilder extra = {});
// The same for each name under a folder: RegisterSpritePrefabs("Animals", {"Bat", "Bear"}).
void RegisterSpritePrefabs(std::string_view folder, std::span<const std::string_view> names,
                           const SpritePrefabBuilder& extra = {});

}  // namespace pawpath

/*
 * Keeps a battle cell's border, highlight and frame name in step. Awake finds the face renderer on
 * the tile's own object, SetHightLight starts or stops the FrameByFrame routine, and that routine
 * writes frameName_, which CurrentFrameName hands out.
 */
#include "battle/AnimalTile.h"
#include "platform/engine/CloneMap.h"

#include <cstdio>

#include "board/AnimalTileOffline.h"

namespace pawpath {

void AnimalTile::Awake() {
    _spriteRenderer = GetGameObject().GetComponent<SpriteRenderer>();
    TypeTile = TileType::Normal;
    if (_spriteBorder) _spriteBorder->SetActive(false);
    _frameByFrameCoroutine = {};
}

void AnimalTile::RemapRefs(const CloneMap& map) {
    map.Remap(_displayAnimalSprite);
    map.Remap(_spriteRenderer);
    map.Remap(_spriteBorder);
}

void AnimalTile::SetZOrder(int value) {
    if (_spriteRenderer) _spriteRenderer->sortingOrder = value;
}

Vec3 AnimalTile::GetTileSize() const {
    if (!_spriteRenderer) return {};
    return _spriteRenderer->GetBounds().Extents() * 2.0f;
}

void AnimalTile::SetHightLight(bool value) {
    IsHightLight = value;
    if (_spriteBorder) _spriteBorder->SetActive(value);
    if (value) {
        // A second highlight replaces the running routine rather than stacking another.
        if (_frameByFrameCoroutine) StopCoroutine(_frameByFrameCoroutine);
        _frameByFrameCoroutine = StartCoroutine(FrameByFrame());
    } else if (_frameByFrameCoroutine) {
        StopCoroutine(_frameByFrameCoroutine);
        // Emptied so that a second call with false finds nothing left to stop.
        _frameByFrameCoroutine = {};
    }
}

void AnimalTile::SetTileColor(int colorIndex) {
    _colorFormat = std::string(AnimalTileOffline::ColorFormat(colorIndex));
}

// Both numbers are padded to two digits: animal 3, frame 7 gives "Animal_03_07 copy".
std::string AnimalTile::FrameName(int animalIndex, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "Animal_%02d_%02d copy", animalIndex, frame);
    return name;
}

// Never ends by itself, so SetHightLight has to stop it. Frames run 1 to 25 and wrap, one round a
// second (25 x 0.04 s); AnimalIndex is read anew at each step.
Routine AnimalTile::FrameByFrame() {
    int frame = 1;
    while (true) {
        frameName_ = FrameName(AnimalIndex, frame);
        if (++frame > kFrameCount) frame = 1;
        co_await Wait(kFrameSeconds);
    }
}

}  // namespace pawpath

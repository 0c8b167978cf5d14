#include "board/AnimalTileOffline.h"

#include <array>
#include <cstdio>

#include "board/GameManagerOffline.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Tweens.h"
#include "platform/services/InlineText.h"

namespace pawpath {
namespace {

constexpr std::array<std::string_view, 6> kColorFormats{
    "Tile_Blue_{0:00}", "Tile_Green_{0:00}", "Tile_Orange_{0:00}",
    "Tile_Pink_{0:00}", "Tile_Violet_{0:00}", "Tile_Yellow_{0:00}"};
constexpr std::string_view kTwoDigits = "{0:00}";

}  // namespace

std::string_view AnimalTileOffline::ColorFormat(int colorIndex) {
    if (colorIndex < 1 || colorIndex > static_cast<int>(kColorFormats.size())) return {};
    return kColorFormats[static_cast<std::size_t>(colorIndex - 1)];
}

std::string AnimalTileOffline::FaceName(std::string_view format, int state) {
    const std::size_t at = format.find(kTwoDigits);
    if (at == std::string_view::npos) return std::string(format);
    char digits[12];
    const int written = std::snprintf(digits, sizeof digits, "%02d", state);
    // Put together in place: the format is longer than the name it makes, which fits a string's own room.
    const InlineText<64> name(format.substr(0, at), std::string_view(digits, static_cast<std::size_t>(written)),
                              format.substr(at + kTwoDigits.size()));
    return name.String();
}

void AnimalTileOffline::Awake() {
    _TileSprite = GetGameObject().GetComponent<SpriteRenderer>();
    TypeTile = TileType::Normal;
    if (_spriteBorder) _spriteBorder->SetActive(false);
}

void AnimalTileOffline::RemapRefs(const CloneMap& map) {
    map.Remap(_displayAnimalSprite);
    map.Remap(_TileSprite);
    map.Remap(_spriteBorder);
}

void AnimalTileOffline::SetZOrder(int value) {
    zOrder = value;
    if (!_TileSprite) _TileSprite = GetGameObject().GetComponent<SpriteRenderer>();
    if (_TileSprite) _TileSprite->sortingOrder = value;
}

Vec3 AnimalTileOffline::GetTileSize() {
    if (!_TileSprite) _TileSprite = GetGameObject().GetComponent<SpriteRenderer>();
    if (!_TileSprite) return {};
    const Vec3 extents = _TileSprite->GetBounds().Extents();
    return extents * 2.0f;
}

void AnimalTileOffline::SetAnimalIndex(int id) {
    AnimalIndex = id;
    // At once rather than at the end of the frame: a cell shows exactly one picture.
    if (_displayAnimalSprite) GameObject::DestroyImmediate(&_displayAnimalSprite->GetGameObject());
    _displayAnimalSprite = nullptr;
    if (id < 0 || id >= kAnimalCount) return;
    const std::string path = "Animals/" + std::string(ListAnimalName[static_cast<std::size_t>(id)]);
    GameObject* picture = GameObject::Instantiate(path, &GetGameObject());
    if (picture) {
        picture->SetActive(true);
        _displayAnimalSprite = picture->GetComponent<SpriteRenderer>();
        // A new picture starts in its resting state.
        if (auto* animator = picture->GetComponent<Animator>(); animator && animator->HasState("Idle"))
            animator->Play("Idle");
    }
    // While the hint pulses, the tile's scale is not its resting one (a shuffle can change the
    // animal then); the highlight restores _BaseScale, so it must stay the resting scale.
    if (!hintRunning_) _BaseScale = GetTransform().LocalScale().x;
}

void AnimalTileOffline::SetHightLight(bool value) {
    if (_displayAnimalSprite) {
        if (auto* animator = _displayAnimalSprite->GetGameObject().GetComponent<Animator>())
            animator->Play(value ? "Select" : "Idle", 0, 0.0f);
    }
    IsHightLight = value;
    ShowFace(value ? 2 : 1);
    if (_spriteBorder) {
        Tweens::Kill(*_spriteBorder);
        _spriteBorder->SetActive(value);
    }
    hintRunning_ = false;
    GetTransform().SetLocalScale({_BaseScale, _BaseScale, _BaseScale});
}

void AnimalTileOffline::RunAnimationHint() {
    if (!_spriteBorder) return;
    GameObject& border = *_spriteBorder;
    Tweens::Kill(border);
    border.SetActive(true);
    Ref<GameObject> blinking(&border);
    Tweens::Sequence()
        .AppendInterval(kHintBlinkSeconds)
        .AppendCallback([blinking] {
            if (blinking) blinking->SetActive(false);
        })
        .AppendInterval(kHintBlinkSeconds)
        .AppendCallback([blinking] {
            if (blinking) blinking->SetActive(true);
        })
        .SetLoops(-1)
        .SetTarget(border);
    // Aimed at the border too, so that killing the border's tweens stops the pulse as well.
    Tweens::Scale(GetGameObject(), GetTransform().LocalScale() * kHintPulseScale, kHintPulseSeconds)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .SetTarget(border);
    hintRunning_ = true;
}

void AnimalTileOffline::SetTileColor(int colorIndex) {
    _colorFormat = std::string(ColorFormat(colorIndex));
    if (!_TileSprite) _TileSprite = GetGameObject().GetComponent<SpriteRenderer>();
    ShowFace(1);
}

void AnimalTileOffline::ShowFace(int state) {
    if (!_TileSprite) return;
    GameManagerOffline* board = GameManagerOffline::Instance();
    _TileSprite->sprite = board ? board->GetTileSprite(FaceName(_colorFormat, state)) : nullptr;
}

}  // namespace pawpath

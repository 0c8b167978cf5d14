// A match attempt and its effects: the path drawn for a moment, the bonus, and the penalty of a
// mismatch. Which pairs connect, and by which path, is the rules' decision.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "board/GameManagerOffline.h"
#include "board/AnimalPrefabs.h"
#include "board/PathLines.h"
#include "core/AudiosName.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {
namespace {

constexpr float kBridgeShare = 0.5f;  // of the pitch between two neighbours: the seam's bridge
constexpr float kPointsRise = 70;     // design pixels the points climb

// A copy's alpha to 0 over its moment.
void FadeOut(SpriteRenderer& renderer, float seconds) {
    Ref<SpriteRenderer> self(&renderer);
    Tweens::To([self] { return self ? self->color.a : 0.0f; },
               [self](float a) {
                   if (self) self->color.a = a;
               },
               0.0f, seconds)
        .SetEase(Ease::InQuad)
        .SetTarget(renderer.GetGameObject());
}

}  // namespace

Vec3 GameManagerOffline::PathPoint(CellPos p) const {
    // A border point stands one pitch beyond the outermost cell of its row or column.
    CellPos inside{std::clamp(p.Row, 0, _mapRow - 1), std::clamp(p.Column, 0, _mapCol - 1)};
    const AnimalTileOffline* tile = TileAt(inside);
    Vec3 at = tile ? tile->GetTransform().Position() : Vec3{};
    // The playable board's own pitch: a level preview may have changed _tileSize since.
    if (p.Row < 0) at.y += geometry_.pitchY;
    if (p.Row >= _mapRow) at.y -= geometry_.pitchY;
    if (p.Column < 0) at.x -= geometry_.pitchX;
    if (p.Column >= _mapCol) at.x += geometry_.pitchX;
    return at;
}

bool GameManagerOffline::checkConnect(AnimalTileOffline& tile1, AnimalTileOffline& tile2, bool shouldClear) {
    const CellPos a = tile1.Position(), b = tile2.Position();
    if (!board_.Contains(a) || !board_.Contains(b) || board_.IsEmpty(a) || board_.IsEmpty(b) || a == b) {
        // Only tiles in play can be paired; anything else would leave a partner without a pair.
        Log::Error("checkConnect: a pair needs two different tiles in play");
        DropSelection();
        return false;
    }
    const ConnectResult result = pawpath::checkConnect(std::as_const(board_), a, b);
    if (result.kind == ConnectKind::DifferentAnimal) {
        _lastTileSelected = nullptr;
        Unhighlight(tile1);
        Unhighlight(tile2);
        Log::Info("Different type");
        PenaliseMismatch();  // and the selection takes its own for the failed pair
        effects->Vibrate(EVibrationType::VibrateSuperLight_Peek);
        if (shouldClear) effects->PlaySound(AudiosName::SE_OO);
        return false;
    }
    if (!result.Connected()) {
        _lastTileSelected = nullptr;
        Unhighlight(tile1);
        Unhighlight(tile2);
        if (shouldClear) effects->PlaySound(AudiosName::SE_OO);
        return false;
    }
    if (!shouldClear) return true;
    AddScore(result.bonus);
    ShowPointsRise(PathPoint(a), PathPoint(b), result.bonus);
    DrawPath(result);
    PlayMatchSparkle(PathPoint(a));
    PlayMatchSparkle(PathPoint(b));
    ClearTiles(tile1, tile2);
    return true;
}

void GameManagerOffline::DrawPath(const ConnectResult& result) {
    if (!_linePrefaps) return;
    const auto point = [this](CellPos p) { return PathPoint(p); };
    DrawPathLines(*_linePrefaps, result, point, kClearDelay, &effectCopies_);
    if (_lineJointTemplate) DrawPathJoints(*_lineJointTemplate, result, point, kClearDelay, &effectCopies_);
    // Side by side, the whole line lies under the two tiles: a short bridge over the seam between
    // them shows the pair joined.
    const CellPos a = result.path.points[0], b = result.path.points[3];
    if (std::abs(a.Row - b.Row) + std::abs(a.Column - b.Column) != 1) return;
    const Vec3 from = PathPoint(a), to = PathPoint(b);
    const Vec3 middle = (from + to) * 0.5f, half = (to - from) * (kBridgeShare / 2);
    if (SpriteRenderer* bridge = CreatePathLine(*_linePrefaps, middle - half, middle + half, kClearDelay, &effectCopies_))
        bridge->sortingOrder = kAnimalSortingOrder + 5;
}

void GameManagerOffline::PlayPop(const AnimalTileOffline& tile) {
    if (!_sparkleTemplate) return;
    // Over the neighbours, under the stars.
    int lift = 10;
    for (const SpriteRenderer* part : {tile._TileSprite.Get(), tile._displayAnimalSprite.Get()}) {
        if (!part || !part->sprite || !part->GetGameObject().ActiveInHierarchy()) continue;
        SpriteRenderer* ghost = GhostOf(*part, kPopSeconds, kAnimalSortingOrder + lift++);
        if (!ghost) return;
        GameObject& object = ghost->GetGameObject();
        Tweens::Scale(object, object.GetTransform().LocalScale() * 1.3f, kPopSeconds).SetEase(Ease::OutCubic);
        FadeOut(*ghost, kPopSeconds);
    }
}

SpriteRenderer* GameManagerOffline::GhostOf(const SpriteRenderer& part, float seconds, int sortingOrder) {
    if (!_sparkleTemplate) return nullptr;
    SpriteRenderer* ghost = effectCopies_.Show(*_sparkleTemplate, seconds);
    if (!ghost) return nullptr;
    ghost->sprite = part.sprite;
    ghost->color = part.color;
    ghost->sortingOrder = sortingOrder;
    Transform& t = ghost->GetGameObject().GetTransform();
    const Transform& shape = part.GetGameObject().GetTransform();
    t.SetPosition(shape.Position());
    const GameObject* parent = ghost->GetGameObject().Parent();
    const Vec3 inherited = parent ? parent->GetTransform().LossyScale() : Vec3::One();
    const Vec3 lossy = shape.LossyScale();
    t.SetLocalScale({lossy.x / inherited.x, lossy.y / inherited.y, 1.0f});
    return ghost;
}

void GameManagerOffline::ShowPointsRise(Vec3 from, Vec3 to, int points) {
    const Label* original = _lblPointsRise.Get();
    const Camera* camera = Camera::Main();
    if (!original || !camera || points <= 0) return;
    Label* label = GameObject::Instantiate(*original, original->GetGameObject().Parent());
    if (!label) return;
    label->SetText("+" + std::to_string(points));
    const UICanvas canvas = UICanvas::Current();
    // From the pair's upper edge, clear of the path and the stars.
    const Vec3 start = (from + to) * 0.5f + Vec3{0, geometry_.pitchY * 0.5f, 0};
    const Vec2 screen = camera->WorldToScreenPoint(start, canvas.screenWidth, canvas.screenHeight);
    const Vec2 at = canvas.FromScreen({screen.x, screen.y});
    label->SetAnchor(AnchorH::Center, AnchorV::Center, at);
    label->alpha = 1;
    GameObject& object = label->GetGameObject();
    object.SetActive(true);
    const float rise = kPointsRise;
    Ref<Label> self(label);
    const float startY = at.y;
    Tweens::To([self, startY] { return self ? self->offset.y - startY : 0.0f; },
               [self, startY](float up) {
                   if (self) self->offset.y = startY + up;
               },
               rise, kPointsRiseSeconds)
        .SetEase(Ease::OutCubic)
        .SetTarget(object);
    Tweens::Sequence()
        .AppendInterval(kPointsRiseSeconds * 0.4f)
        .Append(Tweens::To([self] { return self ? self->alpha : 0.0f; },
                           [self](float a) {
                               if (self) self->alpha = a;
                           },
                           0.0f, kPointsRiseSeconds * 0.6f))
        .AppendCallback([self] { GameObject::Destroy(self ? &self->GetGameObject() : nullptr); })
        .SetTarget(object);
}

void GameManagerOffline::PlayMatchSparkle(Vec3 at) {
    if (!_sparkleTemplate) return;
    const float reach = std::max(geometry_.pitchX, geometry_.pitchY) * 0.6f;
    for (int i = 0; i <= kSparkleStars; ++i) {
        SpriteRenderer* star = effectCopies_.Show(*_sparkleTemplate, kSparkleSeconds);
        if (!star) return;
        GameObject& object = star->GetGameObject();
        Transform& t = object.GetTransform();
        t.SetPosition({at.x, at.y, 0.0f});
        const Vec3 base = t.LocalScale();
        // Fades over the burst's life, whichever way the star goes.
        FadeOut(*star, kSparkleSeconds);
        if (i == 0) {
            // The pop in the middle: a star that swells as it fades.
            t.SetLocalScale(base * 0.5f);
            Tweens::Scale(object, base * 1.6f, kSparkleSeconds).SetEase(Ease::OutCubic);
            continue;
        }
        // The others fly out evenly round the tile, shrinking.
        const float angle = (float(i) - 0.5f) * 2.0f * 3.14159265f / float(kSparkleStars);
        t.SetLocalScale(base * 0.7f);
        Tweens::Move(object, {at.x + std::cos(angle) * reach, at.y + std::sin(angle) * reach, 0.0f}, kSparkleSeconds)
            .SetEase(Ease::OutCubic);
        Tweens::Scale(object, base * 0.2f, kSparkleSeconds).SetEase(Ease::InQuad);
    }
}

void GameManagerOffline::CreateLine(Vec3 from, Vec3 to) {
    if (_linePrefaps) CreatePathLine(*_linePrefaps, from, to, kClearDelay, &effectCopies_);
}

std::vector<AnimalTileOffline*> GameManagerOffline::PossiblePair() {
    FailedTests failed;
    const std::optional<TilePair> pair = pawpath::PossiblePair(board_, FailedTestsToCollect(failed));
    ApplyFailedTests(failed);
    if (!pair) return {};
    AnimalTileOffline* first = TileAt(pair->first);
    AnimalTileOffline* second = TileAt(pair->second);
    if (!first || !second) return {};
    return {first, second};
}

void GameManagerOffline::ShakeCamera() {
    if (Camera* camera = Camera::Main())
        Tweens::ShakePosition(camera->GetGameObject(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                              kShakeRandomness, true);
}

void GameManagerOffline::DropSelection() {
    if (AnimalTileOffline* selected = _lastTileSelected.Get()) {
        if (selected->IsHightLight) selected->SetHightLight(false);
    }
    _lastTileSelected = nullptr;
}

void GameManagerOffline::ApplyFailedTests(const FailedTests& failed) {
    if (!failed.any) return;
    DropSelection();
    for (const CellPos& p : failed.tiles)
        if (AnimalTileOffline* tile = TileAt(p)) Unhighlight(*tile);
}

FailedTests* GameManagerOffline::FailedTestsToCollect(FailedTests& failed) const {
    // Failed tests only undo a selection, a highlight or a hint; with none of them on the board
    // there is nothing to collect, and the pair searches run at their own speed.
    if (_lastTileSelected) return &failed;
    for (const auto& row : _listAnimalTileOfflines)
        for (const auto& cell : row)
            if (const AnimalTileOffline* tile = cell.Get(); tile && (tile->IsHightLight || tile->IsHintRunning()))
                return &failed;
    return nullptr;
}

void GameManagerOffline::Unhighlight(AnimalTileOffline& tile) {
    // A tile that shows neither highlight nor hint has nothing to undo; leaving it alone keeps its
    // resting animation running smoothly, and the stuck test cheap.
    if (tile.IsHightLight || tile.IsHintRunning()) tile.SetHightLight(false);
}

}  // namespace pawpath

// The stuck check after the layout and after every removal, the shuffle shown, and the hint.
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/GameManagerOffline.h"
#include "board/AnimalPrefabs.h"
#include "board/rules/Shuffle.h"
#include "core/AudiosName.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {

void GameManagerOffline::CheckStuckThenShuffle(bool shouldCheckClear) {
    if (board_.TileCount() <= 1) {
        if (shouldCheckClear) GameClear();
        return;
    }
    FailedTests failed;
    const auto before = AnimalsNow();
    // Bounded: a board whose tiles do not form complete pairs, or that no number of passes
    // makes playable, is left as it is, and the rules' reason goes to the error log.
    const StuckCheck check = pawpath::CheckStuckThenShuffle(board_, Random::Shared(),
                                                            FailedTestsToCollect(failed));
    if (!check.diagnostic.empty()) Log::Error(check.diagnostic);
    autoShuffles_ += check.shufflePasses;
    for (int pass = 0; pass < check.shufflePasses; ++pass) {
        effects->PlaySound(AudiosName::SE_SHUFFLE);
        effects->Vibrate(EVibrationType::VibrateLight_Pop);
    }
    ApplyFailedTests(failed);
    SyncAnimals();
    if (check.shufflePasses > 0) ShowShuffle(before);
}

std::vector<std::pair<CellPos, int>> GameManagerOffline::AnimalsNow() const {
    std::vector<std::pair<CellPos, int>> animals;
    for (const CellPos& p : board_.RemainingTiles()) animals.emplace_back(p, board_.At(p).AnimalIndex);
    return animals;
}

void GameManagerOffline::ShowShuffle(const std::vector<std::pair<CellPos, int>>& before) {
    // Each changed cell takes its animal from the nearest changed cell that held that animal
    // before and has not given it to another cell yet. Among the changed cells each animal is as
    // many times before as after, so every changed cell gets one and every one gives one.
    std::vector<bool> given(before.size(), false);
    for (std::size_t i = 0; i < before.size(); ++i) given[i] = board_.At(before[i].first).AnimalIndex == before[i].second;
    std::vector<std::pair<CellPos, CellPos>> flights;
    for (const auto& [cell, animal] : before) {
        const int now = board_.At(cell).AnimalIndex;
        if (now == animal) continue;
        int best = -1, bestDistance = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (given[i] || before[i].second != now) continue;
            const int distance = std::abs(before[i].first.Row - cell.Row) + std::abs(before[i].first.Column - cell.Column);
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        if (best < 0) continue;
        given[static_cast<std::size_t>(best)] = true;
        flights.emplace_back(before[static_cast<std::size_t>(best)].first, cell);
    }
    if (!flights.empty()) StartCoroutine(FlyShuffle(std::move(flights)));
}

Routine GameManagerOffline::FlyShuffle(std::vector<std::pair<CellPos, CellPos>> flights) {
    // Under an ad the motion would go unseen: it plays once the board shows again.
    while (effects->AdOnScreen()) co_await NextFrame();
    for (const auto& [from, to] : flights) {
        const AnimalTileOffline* source = TileAt(from);
        AnimalTileOffline* target = TileAt(to);
        SpriteRenderer* picture = target ? target->_displayAnimalSprite.Get() : nullptr;
        if (!source || !picture || !picture->sprite) continue;
        SpriteRenderer* ghost = GhostOf(*picture, kShuffleFlightSeconds, kAnimalSortingOrder + 8);
        if (!ghost) break;
        ghost->color = Color::White();
        GameObject& object = ghost->GetGameObject();
        Transform& t = object.GetTransform();
        const Vec3 landing = t.Position();
        const Vec3 offset = landing - target->GetTransform().Position();
        t.SetPosition(source->GetTransform().Position() + offset);
        Tweens::Move(object, landing, kShuffleFlightSeconds).SetEase(Ease::InOutCubic);
        // The picture itself waits unseen until its ghost lands on it.
        Ref<SpriteRenderer> real(picture);
        real->color.a = 0;
        Tweens::Sequence()
            .AppendInterval(kShuffleFlightSeconds)
            .AppendCallback([real] {
                if (real) real->color.a = 1;
            })
            .SetTarget(*this);  // not the picture's: its animator kills the picture's tweens
    }
}

bool GameManagerOffline::isGameGetStuck(const std::vector<AnimalTileOffline*>& listRemain) {
    std::vector<CellPos> cells;
    cells.reserve(listRemain.size());
    for (const AnimalTileOffline* tile : listRemain)
        if (tile) cells.push_back(tile->Position());
    FailedTests failed;
    const bool stuck = pawpath::isGameGetStuck(board_, cells, FailedTestsToCollect(failed));
    ApplyFailedTests(failed);
    return stuck;
}

void GameManagerOffline::SyncAnimals() {
    for (const CellPos& p : board_.RemainingTiles()) {
        AnimalTileOffline* tile = TileAt(p);
        const int animal = board_.At(p).AnimalIndex;
        if (tile && tile->AnimalIndex != animal) tile->SetAnimalIndex(animal);
    }
}

void GameManagerOffline::ShowHint() {
    effects->LogEvent("SingleGame_ShowHint");
    DropSelection();
    const std::vector<AnimalTileOffline*> pair = PossiblePair();
    // A board without a connectable pair (left by a manual shuffle) shows nothing.
    for (AnimalTileOffline* tile : pair) tile->RunAnimationHint();
}

void GameManagerOffline::HintTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    const int hints = effects->Hints();
    if (hints > 0) {
        effects->SetHints(hints - 1);
        ShowHint();
        return;
    }
    HintTouchedWithEmptyStock();
}

}  // namespace pawpath

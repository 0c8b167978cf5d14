// The stuck check after the layout and after every removal, and the hint.
#include "board/GameManagerOffline.h"
#include "board/rules/Shuffle.h"
#include "core/AudiosName.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {

void GameManagerOffline::CheckStuckThenShuffle(bool shouldCheckClear) {
    if (board_.TileCount() <= 1) {
        if (shouldCheckClear) GameClear();
        return;
    }
    FailedTests failed;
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

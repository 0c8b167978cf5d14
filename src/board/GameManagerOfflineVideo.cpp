// The board's rewarded videos: the shuffle button, and a hint when the stock is empty. A handler
// waits for the video's answer (through the effects seam) from before the request and takes itself
// off first when the answer comes; a request that returns false gets no answer, so its handler
// comes off at once.
#include "board/GameManagerOffline.h"
#include "board/rules/Shuffle.h"
#include "core/AudiosName.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {

void GameManagerOffline::ShuffleTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    effects->AwaitVideoAnswer(*this, &GameManagerOffline::DoShuffle);
    // Without a video nothing happens; left subscribed, the next video of any other feature
    // would shuffle the board as well.
    if (!effects->ShowRewardVideo())
        effects->DropVideoAnswer(*this, &GameManagerOffline::DoShuffle);
}

// No stuck check follows: the shuffled board may have no connectable pair.
void GameManagerOffline::DoShuffle(bool value) {
    effects->DropVideoAnswer(*this, &GameManagerOffline::DoShuffle);
    if (!value) return;
    const std::vector<CellPos> remaining = board_.RemainingTiles();
    effects->PlaySound(AudiosName::SE_SHUFFLE);
    effects->Vibrate(EVibrationType::VibrateLight_Pop);
    const auto before = AnimalsNow();
    ShufflePass(board_, remaining, Random::Shared());
    SyncAnimals();
    ShowShuffle(before);
}

void GameManagerOffline::HintTouchedWithEmptyStock() {
    effects->LogEvent("SingleGame_TouchHintVideo");
    if (effects->IsRewardVideoAvailable()) {
        effects->LogEvent("SingleGame_TouchHintVideo_Show");
        const Attempt::Frozen before = attempt_.Freeze();
        effects->AwaitVideoAnswer(*this, &GameManagerOffline::RewardHint);
        if (effects->ShowRewardVideo()) return;
        // No answer will come: the board goes on as it was, and the player is told why.
        effects->DropVideoAnswer(*this, &GameManagerOffline::RewardHint);
        attempt_.Restore(before);
    }
    Log::Info("3");
    effects->LogEvent("SingleGame_TouchHintVideo_Fail");
    ShowVideoUnavailable();
}

void GameManagerOffline::RewardHint(bool isComplete) {
    effects->DropVideoAnswer(*this, &GameManagerOffline::RewardHint);
    // The board was frozen for the video: it goes on whatever the answer, unless the last
    // removal cleared the level meanwhile.
    if (!attempt_.Over()) attempt_.Resume();
    if (!isComplete) {
        effects->LogEvent("SingleGame_RewardHint_Fail");
        return;
    }
    // An answer that comes after the level ended (the last removal cleared it while the video
    // played) still pays: the player watched for these hints. Only the hint shown now is skipped.
    effects->PlaySound(AudiosName::SE_YOURTURN);
    effects->LogEvent("SingleGame_RewardHint_Sucess");
    // Two into the stock; the one shown now is the video's own.
    effects->SetHints(effects->Hints() + 2);
    if (!attempt_.Over()) ShowHint();
}

void GameManagerOffline::ShowVideoUnavailable() {
    if (effects->IsOnline()) {
        effects->ShowMessage("Sorry", "Video unavaible!");
    } else {
        effects->ShowMessage("Error", "Please check your internet connections");
    }
}

}  // namespace pawpath

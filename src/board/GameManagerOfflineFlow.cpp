// How an attempt ends and pauses: the clear, the time-out with its one continue offer, the
// tap-to-start overlay, pause and background, and the restart control.
#include <string>

#include "board/GameManagerOffline.h"
#include "core/AudiosName.h"
#include "core/Saturating.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/NumberText.h"

namespace pawpath {
namespace {

// The shortest decimal that reads back as the same float: "12.4", not "12.399999618530273".
std::string Seconds(float seconds) { return ShortestFixed(seconds); }

}  // namespace

void GameManagerOffline::GameClear() {
    // Two pairs matched within the removal delay both end in a stuck check that finds the board
    // empty: only the first clears the level.
    if (!attempt_.Clear()) return;
    effects->PauseMusic();
    // The last removal may finish while the continue offer is up: the board is clear all the same.
    if (_continueCoroutine) StopCoroutine(_continueCoroutine);
    _continueCoroutine = {};
    popups.SetActive(Popup::ContinueOffer, false);

    // The whole score, even while the counter counts, in the same write as the level.
    effects->SaveLevelAndScore(SaturatingAdd(effects->SavedLevel(), 1), attempt_.Score());
    Log::Info("Game Clear");
    Log::Info("QV - Time: " + Seconds(attempt_.SecondsPlayed()));
    effects->LogEvent("SingleGame_Clear");
    effects->PlaySound(AudiosName::SE_CLEAR);
    // The level played: at the top of the range the saved level stays where it was.
    if (_endingManager) _endingManager->ShowClearContent(_currentLevel);
    effects->HoldTaps();
}

void GameManagerOffline::GameOver() {
    const Attempt::TimeOut outcome = attempt_.TimedOut();
    if (outcome == Attempt::TimeOut::Ignored) return;
    Log::Info("QV - Time: " + Seconds(attempt_.SecondsPlayed()));
    // Silent until the next scene starts its music: a continued level plays on without it.
    effects->SetMusicVolume(0);
    if (outcome == Attempt::TimeOut::Final) {
        // Nothing is saved, so the next attempt starts from the last clear.
        popups.SetActive(Popup::ContinueOffer, false);
        effects->LogEvent("SingleGame_GameOver");
        effects->PlaySound(AudiosName::SE_LOSE);
        if (_endingManager) _endingManager->ShowGameOverContent(attempt_.Score(), _currentLevel);
        effects->HoldTaps();
        return;
    }
    effects->LogEvent("SingleGame_ShowContinue");
    popups.SetActive(Popup::ContinueOffer, true);
    effects->HoldTaps();
    _continueCoroutine = StartCoroutine(TimeOutContinue());
}

Routine GameManagerOffline::TimeOutContinue() {
    co_await Wait(kContinueOfferSeconds);
    _continueCoroutine = {};
    GameOver();
}

void GameManagerOffline::AcceptContinueTouched() {
    // A second touch while the video plays must not ask for a second one.
    if (attempt_.Over() || effects->AwaitsVideoAnswer(*this, &GameManagerOffline::OnReward)) return;
    effects->LogEvent("SingleGame_AcceptContinue");
    if (_continueCoroutine) StopCoroutine(_continueCoroutine);
    _continueCoroutine = {};
    if (effects->IsRewardVideoAvailable()) {
        effects->AwaitVideoAnswer(*this, &GameManagerOffline::OnReward);
        if (effects->ShowRewardVideo()) return;
        // No answer will come for a request that returned false.
        effects->DropVideoAnswer(*this, &GameManagerOffline::OnReward);
    }
    ShowVideoUnavailable();
    GameOver();
}

void GameManagerOffline::OnReward(bool isComplete) {
    effects->DropVideoAnswer(*this, &GameManagerOffline::OnReward);
    if (attempt_.Over()) return;  // declined, or cleared, while the video played
    if (!isComplete) {
        GameOver();
        return;
    }
    effects->LogEvent("SingleGame_ContinueReward30s");
    effects->PlaySound(AudiosName::SE_YOURTURN);
    popups.SetActive(Popup::ContinueOffer, false);
    attempt_.Continue();  // the level's own time stays, so the bar shows 32 / level time
}

void GameManagerOffline::DecineContinueTouched() {
    if (attempt_.Over()) return;
    effects->LogEvent("SingleGame_DecineContinue");
    if (_continueCoroutine) StopCoroutine(_continueCoroutine);
    _continueCoroutine = {};
    GameOver();  // the offer follows the first time-out, so this one is final
}

void GameManagerOffline::TapToStartTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    popups.SetActive(Popup::TapToStart, false);
    attempt_.TapToStart();  // the clock itself waits for the first selection
}

void GameManagerOffline::PauseTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    effects->PauseMusic();
    if (_pauseManager) _pauseManager->Show();
    attempt_.Freeze();
}

void GameManagerOffline::OnApplicationPause(bool isPause) {
    if (!isPause || !attempt_.ClockRuns()) return;
    if (_pauseManager) _pauseManager->Show();
    effects->PauseMusic();
    attempt_.Freeze();
}

// Whatever the pause interrupted: a level whose first tile was not selected yet starts its clock.
void GameManagerOffline::Resume() {
    attempt_.Resume();
    effects->ResumeMusic();
}

void GameManagerOffline::ResetTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    if (effects->AwaitsCloseAnswer(*this, &GameManagerOffline::DoReset)) return;
    // In before the request: one that shows nothing answers before it returns.
    effects->AwaitCloseAnswer(*this, &GameManagerOffline::DoReset);
    effects->ShowEndingAds();
}

void GameManagerOffline::DoReset() {
    effects->DropCloseAnswer(*this, &GameManagerOffline::DoReset);
    SceneManager::LoadScene(kBoardScene);
}

}  // namespace pawpath

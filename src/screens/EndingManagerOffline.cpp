#include "screens/EndingManagerOffline.h"

#include <string>

#include "ads/AdsvertMachine.h"
#include "core/CommonDefine.h"
#include "core/Saturating.h"
#include "platform/engine/SceneManager.h"
#include "screens/SceneName.h"
#include "screens/ScreenHelpers.h"

namespace pawpath {
namespace {

void AddHints(int count) { CommonDefine::SetTotalHints(CommonDefine::GetTotalHints() + count); }

}  // namespace

void EndingManagerOffline::Awake() {
    SetShown(_clearContent, false);
    SetShown(_gameOverContent, false);
}

void EndingManagerOffline::RemapRefs(const CloneMap& map) {
    map.Remap(_clearContent);
    map.Remap(_gameOverContent);
    map.Remap(_gameOverLabel);
    map.Remap(_LabelCurrentLevel);
    map.Remap(_Btnx1);
    map.Remap(_Btnx3);
}

void EndingManagerOffline::ShowClearContent() { ShowClearContent(SaturatingAdd(CommonDefine::CurrentLevel(), -1)); }

void EndingManagerOffline::ShowClearContent(int clearedLevel) {
    SetShown(_clearContent, true);
    SetShown(_gameOverContent, false);
    if (_LabelCurrentLevel) _LabelCurrentLevel->SetText(std::to_string(clearedLevel));
    // Continue x3 is left as the scene shows it, so it can be taken at once.
    SetShown(_Btnx1, false);
    StartCoroutine(GameClear());
}

Routine EndingManagerOffline::GameClear() {
    co_await Wait(kContinueDelay);
    SetShown(_Btnx1, true);
}

void EndingManagerOffline::ShowGameOverContent(int score, int level) {
    SetShown(_clearContent, false);
    SetShown(_gameOverContent, true);
    if (_gameOverLabel)
        _gameOverLabel->SetText("Score: " + std::to_string(score) + "\nLevel:" + std::to_string(level));
}

// Both continue controls hide at once, so a second touch cannot add a second handler.
void EndingManagerOffline::Continue() {
    SetShown(_Btnx1, false);
    SetShown(_Btnx3, false);
    PlayButtonSound();
    AdsvertMachine::CloseInterAds.Add(this, &EndingManagerOffline::LoadGameScene);
    AddHints(1);  // before the ad, so the hint is kept whatever the ad does
    AdsvertMachine::Instance()->ShowEndingAds();
}

void EndingManagerOffline::Continuex3() {
    SetShown(_Btnx1, false);
    SetShown(_Btnx3, false);
    AdsvertMachine::OnRewardvideoCallback.Add(this, &EndingManagerOffline::LoadGameScene);
    // No video means no answer will ever come: drop the handler now (else the next video of
    // another screen would load the board) and take the plain continue's way forward.
    if (!AdsvertMachine::Instance()->ShowRewardVideoAds()) LoadGameScene(false);
}

void EndingManagerOffline::LoadGameScene(bool isReward) {
    AdsvertMachine::OnRewardvideoCallback.Remove(this, &EndingManagerOffline::LoadGameScene);
    AddHints(isReward ? 3 : 1);
    SceneManager::LoadScene(SceneName::GAMESCENE_OFFLINE);
}

void EndingManagerOffline::LoadGameScene() {
    AdsvertMachine::CloseInterAds.Remove(this, &EndingManagerOffline::LoadGameScene);
    SceneManager::LoadScene(SceneName::GAMESCENE_OFFLINE);
}

void EndingManagerOffline::RetryTouched() {
    LeaveAfterInterstitial("SingleEnding_Retry", &EndingManagerOffline::LoadGameScene);
}

void EndingManagerOffline::BackToTitleTouched() {
    LeaveAfterInterstitial("SingleEnding_Title", &EndingManagerOffline::BackTitle);
}

// The continuation goes in before the request: a request that shows nothing answers at once.
void EndingManagerOffline::LeaveAfterInterstitial(const char* event, void (EndingManagerOffline::*leave)()) {
    AdsvertMachine::Instance()->LogEvent(event);
    PlayButtonSound();
    AdsvertMachine::CloseInterAds.Add(this, leave);
    AdsvertMachine::Instance()->ShowEndingAds();
}

void EndingManagerOffline::BackTitle() {
    AdsvertMachine::CloseInterAds.Remove(this, &EndingManagerOffline::BackTitle);
    SceneManager::LoadScene(SceneName::TITLE);
}

void EndingManagerOffline::RateTouched() {
    AdsvertMachine::Instance()->LogEvent("SingleEnding_Rate");
    PlayButtonSound();
}

}  // namespace pawpath

/*
 * Each method hands its call straight to one static function or singleton and keeps nothing
 * itself, so all state lives in those services. The singletons are dereferenced without a null
 * test, so the sound manager and the ad mediator must exist before a board calls in. Answers
 * travel the other way: a board's handler sits on a static event of the mediator until it is
 * dropped.
 */
#include "board/BoardEffects.h"

#include <string>

#include "ads/AdsvertMachine.h"
#include "board/GameManagerOffline.h"
#include "core/CommonDefine.h"
#include "core/NativeShare.h"
#include "core/SoundManager.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/services/Reachability.h"
#include "platform/ui/UISystem.h"

namespace pawpath {

void BoardEffects::PlaySound(std::string_view clip) { SoundManager::Instance()->PlaySound(clip, 1.0f); }

void BoardEffects::Vibrate(EVibrationType type) { CustomVibration::Do(type, false); }

// The view is copied into an owning string because a string_view does not convert to std::string
// implicitly.
void BoardEffects::LogEvent(std::string_view eventName) {
    AdsvertMachine::Instance()->LogEvent(std::string(eventName));
}

void BoardEffects::PlayMusic(std::string_view clip) { SoundManager::Instance()->PlayMusic(clip); }
void BoardEffects::PauseMusic() { SoundManager::Instance()->PauseMusic(); }
void BoardEffects::ResumeMusic() { SoundManager::Instance()->ResumeMusic(); }
void BoardEffects::SetMusicVolume(float volume) { SoundManager::Instance()->SetMusicVolume(volume); }

int BoardEffects::SavedLevel() { return CommonDefine::CurrentLevel(); }
int BoardEffects::SavedScore() { return CommonDefine::CurrentScore(); }
void BoardEffects::SaveLevelAndScore(int level, int score) { CommonDefine::SetLevelAndScore(level, score); }
int BoardEffects::Hints() { return CommonDefine::GetTotalHints(); }
void BoardEffects::SetHints(int count) { CommonDefine::SetTotalHints(count); }

// Reading the count also advances it: with TimePlay at 0 the first call stores and returns 1, so
// call this once per board start.
int BoardEffects::CountBoardStart() { return ++AdsvertMachine::Instance()->TimePlay; }
bool BoardEffects::IsRewardVideoAvailable() { return AdsvertMachine::Instance()->IsRewardVideoAvaiable(); }
bool BoardEffects::ShowRewardVideo() { return AdsvertMachine::Instance()->ShowRewardVideoAds(); }
void BoardEffects::ShowEndingAds() { AdsvertMachine::Instance()->ShowEndingAds(); }

// The event belongs to the class, not to one board, so an entry is named by board and handler
// together; dropping or testing it takes the same pair.
void BoardEffects::AwaitVideoAnswer(GameManagerOffline& board, VideoAnswer handler) {
    AdsvertMachine::OnRewardvideoCallback.Add(&board, handler);
}
void BoardEffects::DropVideoAnswer(GameManagerOffline& board, VideoAnswer handler) {
    AdsvertMachine::OnRewardvideoCallback.Remove(&board, handler);
}
bool BoardEffects::AwaitsVideoAnswer(GameManagerOffline& board, VideoAnswer handler) {
    return AdsvertMachine::OnRewardvideoCallback.Contains(&board, handler);
}
void BoardEffects::AwaitCloseAnswer(GameManagerOffline& board, CloseAnswer handler) {
    AdsvertMachine::CloseInterAds.Add(&board, handler);
}
void BoardEffects::DropCloseAnswer(GameManagerOffline& board, CloseAnswer handler) {
    AdsvertMachine::CloseInterAds.Remove(&board, handler);
}
bool BoardEffects::AwaitsCloseAnswer(GameManagerOffline& board, CloseAnswer handler) {
    return AdsvertMachine::CloseInterAds.Contains(&board, handler);
}

void BoardEffects::HoldTaps() { UISystem::HoldPressesNow(); }
bool BoardEffects::AdOnScreen() { return AdOverlay::AnyOnScreen(); }

void BoardEffects::ShowMessage(std::string_view title, std::string_view text) {
    NativeShare::MessageBox(std::string(title), std::string(text));
}
bool BoardEffects::IsOnline() { return Reachability::IsOnline(); }

// Built on the first call and held by the static until the program exits. Sharing is harmless
// between boards because the object has no data members; giving one board another effects object
// leaves the others on this one.
std::shared_ptr<BoardEffects> BoardEffects::Default() {
    static const std::shared_ptr<BoardEffects> shared = std::make_shared<BoardEffects>();
    return shared;
}

}  // namespace pawpath

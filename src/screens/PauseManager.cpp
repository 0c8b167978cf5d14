#include "screens/PauseManager.h"

#include "ads/AdsvertMachine.h"
#include "board/GameManagerOffline.h"
#include "core/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "screens/SceneName.h"
#include "screens/ScreenHelpers.h"

namespace pawpath {

void PauseManager::Show() { GetGameObject().SetActive(true); }

void PauseManager::ResumeTouched() {
    PlayButtonSound();
    GetGameObject().SetActive(false);
    if (GameManagerOffline* board = GameManagerOffline::Instance()) board->Resume();
}

// Leaves with nothing saved and no ad; the music stops rather than pauses, so the title starts
// its own from the beginning.
void PauseManager::BackToTitleTouched() {
    SoundManager::Instance()->stopMusic();
    PlayButtonSound();
    SceneManager::LoadScene(SceneName::TITLE);
}

void PauseManager::RateTouched() { PlayButtonSound(); }

void PauseManager::PrivacyTouched() {
    PlayButtonSound();
    AdsvertMachine::Instance()->ShowPrivacyOptions();
}

}  // namespace pawpath

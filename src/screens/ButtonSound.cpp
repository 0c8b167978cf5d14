/*
 * Stores the sound switch on a click and then hands over to the other button; at start the button
 * checks whether its state already holds.
 */
#include "screens/ButtonSound.h"

#include "core/AudiosName.h"
#include "core/SoundManager.h"
#include "screens/SwitchPair.h"

namespace pawpath {

void ButtonSound::Start() { HideIfAlreadySo(*this, _isBtnOn, SoundManager::Instance()->canPlayMusic()); }

void ButtonSound::OnClick() {
    SoundManager& sound = *SoundManager::Instance();
    if (_isBtnOn) {
        // Must precede the click sound, which is then requested with sound already on.
        sound.setCanPlaySound(true);  // flushed at once
        sound.PlaySound(AudiosName::SE_BUTTON, 1.0f);
    } else {
        sound.setCanPlaySound(false);
        sound.stopMusic();
    }
    HandOver(*this, _anotherBtn);
}

}  // namespace pawpath

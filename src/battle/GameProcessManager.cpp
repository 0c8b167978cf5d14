/*
 * Shows whose turn it is and how much of it remains: a turn's start picks the text and picture,
 * then time updates move the slider to the share of TimePerTurn still left.
 */
#include "battle/GameProcessManager.h"

#include "platform/engine/CloneMap.h"

#include <algorithm>
#include <cmath>

namespace pawpath {

void GameProcessManager::RemapRefs(const CloneMap& map) {
    map.Remap(_sliderCurrentProcess);
    map.Remap(_lblText);
    map.Remap(_spriteProcess);
}

void GameProcessManager::UpdateTurn(bool yourTurn, const std::string& text) {
    if (_lblText) _lblText->SetText(text);
    const std::string picture = "Battle/" + std::string(yourTurn ? kYourTurnSprite : kOpponentTurnSprite);
    // The bar's picture is what the fill draws, cropped to what is left of the turn.
    if (_spriteProcess) {
        _spriteProcess->SetSprite(picture, true);
        if (_sliderCurrentProcess) _sliderCurrentProcess->foreground = _spriteProcess->sprite;
    } else if (_sliderCurrentProcess) {
        _sliderCurrentProcess->SetForeground(picture);
    }
}

void GameProcessManager::UpdateProcess(float currentTimer, bool ignoreHigher) {
    if (!_sliderCurrentProcess) return;
    // With 20 s per turn and 5 s left the bar stands at 0.25; a turn length of zero gives an empty
    // bar.
    float value = TimePerTurn > 0 ? currentTimer / TimePerTurn : 0.0f;
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // Within a turn a higher value is dropped, so the bar never jumps back up.
    if (ignoreHigher && value > _sliderCurrentProcess->value) return;
    _sliderCurrentProcess->value = value;
}

float GameProcessManager::GetCurrentValue() const {
    return _sliderCurrentProcess ? _sliderCurrentProcess->value : 0.0f;
}

}  // namespace pawpath

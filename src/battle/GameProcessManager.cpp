/*
 * Shows the turn's progress as a bar and as a number of whole seconds, which pulses in the warning
 * colour when time is short. The two are fed separately: UpdateProcess takes the turn's timer,
 * ShowSecondsLeft what remains. Widgets that are not set are skipped.
 */
#include "battle/GameProcessManager.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Tweens.h"

#include <algorithm>
#include <cmath>

namespace pawpath {

void GameProcessManager::RemapRefs(const CloneMap& map) {
    map.Remap(_sliderCurrentProcess);
    map.Remap(_lblText);
    map.Remap(_spriteProcess);
    map.Remap(_lblSeconds);
}

bool GameProcessManager::ShowSecondsLeft(float left) {
    // Rounded up, so 2.1 reads as 3 and 0 appears only once the time is used up. NaN and infinity
    // become 0, as casting them to int is undefined.
    const int seconds = std::isfinite(left) ? static_cast<int>(std::ceil(std::max(left, 0.0f))) : 0;
    if (seconds == shownSeconds_) return false;
    shownSeconds_ = seconds;
    const bool warn = Warning();
    if (!_lblSeconds) return warn;
    GameObject& object = _lblSeconds->GetGameObject();
    object.SetActive(true);
    _lblSeconds->SetText(std::to_string(seconds));
    _lblSeconds->SetColor(warn ? kWarnColor : kSecondsColor);
    // An earlier pulse must stop before the scale is reset, or it would go on changing the size.
    Tweens::Kill(object);
    object.GetTransform().SetLocalScale({1, 1, 1});
    if (warn)
        Tweens::Sequence()
            .Append(Tweens::Scale(object, kPulseScale, kPulseSeconds).SetEase(Ease::OutQuad))
            .Append(Tweens::Scale(object, 1.0f, kPulseSeconds).SetEase(Ease::InQuad))
            .SetTarget(object);
    return warn;
}

void GameProcessManager::HideSeconds() {
    // No shown second is negative, so the next ShowSecondsLeft always redraws, even for the same
    // number.
    shownSeconds_ = -1;
    if (!_lblSeconds) return;
    Tweens::Kill(_lblSeconds->GetGameObject());
    _lblSeconds->GetGameObject().SetActive(false);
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
    float value = TimePerTurn > 0 ? currentTimer / TimePerTurn : 0.0f;
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // With ignoreHigher the bar can only fall: at 0.4, a timer of 15 out of 30 gives 0.5 and is
    // dropped.
    if (ignoreHigher && value > _sliderCurrentProcess->value) return;
    _sliderCurrentProcess->value = value;
}

float GameProcessManager::GetCurrentValue() const {
    return _sliderCurrentProcess ? _sliderCurrentProcess->value : 0.0f;
}

}  // namespace pawpath

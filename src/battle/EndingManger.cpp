/*
 * Shows the end of a battle: the verdict, both times and the records, and the buttons that lead on
 * from there. UpdateResult stores the result before it fills the labels, so the counts it reads
 * back take in the battle just played. Retry and home do not load a scene directly: each registers
 * a handler on the shared CloseInterAds event, asks for an ad, and the handler loads the scene
 * once the event comes. Those registrations also serve as the mark that the player is already
 * leaving.
 */
#include "battle/EndingManger.h"
#include "platform/engine/CloneMap.h"

#include <cmath>
#include <cstdio>

#include "ads/AdsvertMachine.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/NativeShare.h"
#include "core/SoundManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tweens.h"

namespace pawpath {
namespace {

constexpr std::string_view kBattleScene = "GameScene";
constexpr std::string_view kTitleScene = "Title";

// An object the scene does not provide is skipped, so every part of the panel is optional.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Send(const char* event) { AdsvertMachine::Instance()->LogEvent(event); }
void Click() { SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f); }

}  // namespace

void EndingManger::RemapRefs(const CloneMap& map) {
    map.Remap(_content);
    map.Remap(_lblTitle);
    map.Remap(_lblContent);
    map.Remap(_texttureThumnail);
    map.Remap(_btnVideoRecord);
    map.Remap(_particleClear);
    map.Remap(_particleLose);
    map.Remap(_sunburnEffect);
    map.Remap(_endingPanel);
    map.Remap(_rateUsController);
    map.Remap(_lblYourTime);
    map.Remap(_lblOpponentTime);
    map.Remap(_lblMargin);
    map.Remap(_lblRecords);
    map.Remap(_lblNote);
}

// Has to run before UpdateResult, whose effects it would otherwise hide again. _content is not
// touched here.
void EndingManger::Start() {
    Show(_particleClear, false);
    Show(_particleLose, false);
    Show(_sunburnEffect, false);
    Show(_btnVideoRecord, false);
    Show(_endingPanel, false);
    Show(_rateUsController, false);
    if (_lblNote) Show(&_lblNote->GetGameObject(), false);
}

std::string EndingManger::ResultText(float timePlay, float opponentTimes, int winToday, int loseToday, int winTotal,
                                     int loseTotal) {
    // One decimal, a half rounded away from zero: 61.25 shows as 61.3.
    const auto tenths = [](float seconds) { return std::round(static_cast<double>(seconds) * 10.0) / 10.0; };
    // Room for the longest values: 51 fixed characters, 44 for four ints and 84 for two floats
    // make 179.
    char text[256];
    // The times are rounded first because %.1f alone may print an exact half the other way: 61.25
    // is exact in binary and would come out as 61.2 under round-half-to-even.
    std::snprintf(text, sizeof text, "Your time:\n%.1fs\nOpponent time:\n%.1fs\n\nToday:\n%dW%dL\nTotal:\n%dW%dL\n",
                  tenths(timePlay), tenths(opponentTimes), winToday, loseToday, winTotal, loseTotal);
    return text;
}

// Call it once for each battle, as each call adds a result to the stored records. outcome_ should
// be set by then if the margin is to come from the full outcome.
void EndingManger::UpdateResult(bool isWin, float timePlay, float opponentTimes) {
    Show(_particleClear, false);
    Show(_particleLose, false);
    Show(_btnVideoRecord, true);
    Show(_content, true);
    // The records first, all in one write.
    const int ended = CommonDefine::AddBattleResult(isWin);
    if (isWin) {
        if (_lblTitle) _lblTitle->SetText("You Win!");
        Show(_particleClear, true);
        Show(_sunburnEffect, true);
        Send("Ending_UpdateResult_Win");
    } else {
        if (_lblTitle) _lblTitle->SetText("You Lose!");
        Show(_particleLose, true);
        Send("Ending_UpdateResult_Lose");
    }
    if (_lblContent)
        _lblContent->SetText(ResultText(timePlay, opponentTimes, CommonDefine::GetWinTodayTimes(),
                                        CommonDefine::GetLoseTodayTimes(), CommonDefine::GetWinTimes(),
                                        CommonDefine::GetLoseTimes()));
    // Laid out for reading: both times side by side, the margin, the records on one line.
    const auto tenths = [](float seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1fs", std::round(static_cast<double>(seconds) * 10.0) / 10.0);
        return std::string(text);
    };
    if (_lblYourTime) _lblYourTime->SetText(tenths(timePlay));
    if (_lblOpponentTime) _lblOpponentTime->SetText(tenths(opponentTimes));
    if (_lblMargin) {
        // Without a stored outcome the margin is worked out from the three arguments, with the
        // other fields at their defaults.
        BattleOutcome o = outcome_.value_or(BattleOutcome{});
        if (!outcome_) {
            o.won = isWin;
            o.yourTime = timePlay;
            o.opponentTime = opponentTimes;
        }
        _lblMargin->SetText(o.Margin());
    }
    if (_lblRecords)
        _lblRecords->SetText("Today: " + std::to_string(CommonDefine::GetWinTodayTimes()) + "W" +
                             std::to_string(CommonDefine::GetLoseTodayTimes()) + "L      Total: " +
                             std::to_string(CommonDefine::GetWinTimes()) + "W" +
                             std::to_string(CommonDefine::GetLoseTimes()) + "L");
    // ended is the number AddBattleResult returned, so the rating panel comes up when that number
    // is a multiple of kRateEvery and the player may still be asked.
    if (CommonDefine::ShouldRecommendRate() && ended % kRateEvery == 0) Show(_rateUsController, true);
}

void EndingManger::ShowContent(bool value) { Show(_content, value); }

// True from the touch until the handler has run and removed itself. The const_cast is there
// because Contains is given a non-const pointer; here it only identifies the handler.
bool EndingManger::Leaving() const {
    return AdsvertMachine::CloseInterAds.Contains(const_cast<EndingManger*>(this), &EndingManger::Retry) ||
           AdsvertMachine::CloseInterAds.Contains(const_cast<EndingManger*>(this), &EndingManger::BackToTitle);
}

void EndingManger::RetryTouched() {
    // A second touch while the ad is up must not queue a second new battle.
    if (Leaving()) return;
    Send("Ending_RetryTouched");
    Click();
    // Registered before the request, because the answer can come while ShowEndingAds is still
    // running.
    AdsvertMachine::CloseInterAds.Add(this, &EndingManger::Retry);
    Show(_endingPanel, true);
    // A request that shows nothing has answered already, so this second run finds nothing to do.
    if (!AdsvertMachine::Instance()->ShowEndingAds()) Retry();
}

// Can be reached twice for one touch, from the event and from RetryTouched when no ad was shown.
// The first run removes the registration and the second stops at this test, so the scene is loaded
// once.
void EndingManger::Retry() {
    if (!AdsvertMachine::CloseInterAds.Contains(this, &EndingManger::Retry)) return;
    AdsvertMachine::CloseInterAds.Remove(this, &EndingManger::Retry);
    SceneManager::LoadScene(kBattleScene);
}

void EndingManger::HomeTouched() {
    if (Leaving()) return;
    Send("Ending_HomeTouched");
    Click();
    // In before the request: one that shows nothing answers before it returns.
    AdsvertMachine::CloseInterAds.Add(this, &EndingManger::BackToTitle);
    // The return value is not needed: BackToTitle runs from the event alone, with or without an
    // ad.
    AdsvertMachine::Instance()->ShowTitleAds();
}

void EndingManger::BackToTitle() {
    // The event is static and outlives this scene, so the handler must come off before the scene
    // goes, or a later ad would call into an object that is gone.
    AdsvertMachine::CloseInterAds.Remove(this, &EndingManger::BackToTitle);
    SceneManager::LoadScene(kTitleScene);
}

void EndingManger::RateTouched() {
    Send("Ending_Rate");
    Click();
    NativeShare::ShowReviewPopup();
}

void EndingManger::ShareGameTouched() {
    Send("Ending_Share");
    Click();
    // outcome_ is optional; without it a general line is shared that claims no result.
    const std::string line = outcome_ ? outcome_->ShareLine() : std::string("I played a Pawpath battle.");
    switch (NativeShare::ShareText(line)) {
        case NativeShare::Shared::Sheet: ShowNote("Sharing your result:\npick where it goes."); break;
        case NativeShare::Shared::Clipboard: ShowNote("Your result is copied:\npaste it to share it."); break;
        case NativeShare::Shared::Nothing: ShowNote("Nothing took the result:\nthere is no clipboard here."); break;
    }
}

void EndingManger::ShowNote(const std::string& text) {
    if (!_lblNote) return;
    GameObject& note = _lblNote->GetGameObject();
    _lblNote->SetText(text);
    note.SetActive(true);
    // Stops the timer of an earlier note. Otherwise a second share soon after the first would have
    // its text hidden when the first note's time ran out.
    Tweens::Kill(note);
    Ref<GameObject> self(&note);
    Tweens::Sequence()
        .AppendInterval(kNoteSeconds)
        .AppendCallback([self] {
            if (self) self->SetActive(false);
        })
        .SetTarget(note);
}

void EndingManger::ShareTouched() {
    Send("Ending_PlayLastRecordingTouched");
    Click();
    // The playback is supplied from outside and may be unset; the touch is then only logged and
    // heard.
    if (onPlayLastRecording) onPlayLastRecording();
}

void EndingManger::TakeThumnail() {
    if (!_ShouldTakeThumnail) return;
    // Lowered before the capture, so each raising of the flag allows one attempt, even if there is
    // no capture function or no picture to fill.
    _ShouldTakeThumnail = false;
    if (captureScreen && _texttureThumnail) _texttureThumnail->texture = captureScreen();
}

}  // namespace pawpath

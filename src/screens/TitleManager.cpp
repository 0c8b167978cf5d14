#include "screens/TitleManager.h"

#include <random>
#include <string>

#include "ads/AdsvertMachine.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "net/RoomSecret.h"
#include "platform/engine/SceneManager.h"
#include "screens/SceneName.h"
#include "screens/ScreenHelpers.h"
#include "screens/TypedName.h"

namespace pawpath {
namespace {

void SendEvent(const char* name) { AdsvertMachine::Instance()->LogEvent(name); }

// The format is a constant view, so the text is built in a copy: level 12 turns "Lv {0}" into "Lv
// 12". The format must keep its "{0}", since replace throws when find comes back with no position.
std::string LevelText(int level) {
    std::string text(TitleManager::kLevelFormat);
    return text.replace(text.find("{0}"), 3, std::to_string(level));
}

}  // namespace

void TitleManager::Start() {
    // The sound manager makes its effect pool at its first frame; the title's first click must
    // not fall into the gap.
    SoundManager::Instance();
    if (_LabelLevel) _LabelLevel->SetText(LevelText(CommonDefine::CurrentLevel()));
    _canTouch = true;
    StartCoroutine(DemoGame());
    // A player who never chose a name sees the field's hint, not the default name as if typed.
    if (_inputName) _inputName->SetText(CommonDefine::HasPlayerName() ? CommonDefine::GetPlayerName() : "");
    SetShown(_lblNameSaved ? &_lblNameSaved->GetGameObject() : nullptr, false);
    SetShown(_popupInternet, false);
    SetShown(_popupFromBegin, false);
    CommonDefine::ResetDailyCountersIfNewDay();
}

void TitleManager::SinglePlayerTouched() {
    if (!_canTouch) return;
    _canTouch = false;
    SendEvent("Title_SinglePlay");
    LoadGame(SceneName::GAMESCENE_OFFLINE);  // at the saved level and score
}

void TitleManager::PlayFromBegin() {
    if (!_canTouch) return;
    _canTouch = false;
    CommonDefine::SetLevelAndScore(1, 0);  // one write: never level 1 with the old run's score
    SendEvent("Title_PlayFromBegin");
    LoadGame(SceneName::GAMESCENE_OFFLINE);
}

void TitleManager::PlayFromBeginTouched() {
    if (!_canTouch) return;
    const int level = CommonDefine::CurrentLevel();
    // Level 1 has no progress to lose, and without a popup there is no way to ask, so both cases
    // start at once. A saved level 7 with a popup goes on to the question.
    if (level <= 1 || !_popupFromBegin) {
        PlayFromBegin();
        return;
    }
    PlayButtonSound();
    if (_lblFromBeginText) _lblFromBeginText->SetText(FromBeginQuestion(level, CommonDefine::CurrentScore()));
    // _canTouch stays true while the question is open; ConfirmPlayFromBegin relies on that,
    // because PlayFromBegin checks it again.
    SetShown(_popupFromBegin, true);
}

void TitleManager::ConfirmPlayFromBegin() {
    SetShown(_popupFromBegin, false);
    PlayFromBegin();
}

void TitleManager::CancelPlayFromBegin() {
    PlayButtonSound();
    SetShown(_popupFromBegin, false);
}

std::string TitleManager::FromBeginQuestion(int level, int score) {
    return "Your level " + std::to_string(level) + " and score " + std::to_string(score) + "\nwill be lost.";
}

void TitleManager::StartNomralGame() {
    SendEvent("Title_StartNormalGame");
    PlayButtonSound();
    if (!_canTouch) return;
    _canTouch = false;
    // EnterRoomName loads the same scene with a room stored here, so a name left from an earlier
    // friend battle has to be cleared first.
    CommonDefine::SetFriendRoomName("");
    LoadGame(SceneName::GAMESCENE);
}

void TitleManager::ShowFriendBattleInput() {
    PlayButtonSound();
    SetShown(_friendBattlePanel, true);
}

void TitleManager::EnterRoomName() {
    SendEvent("Title_FriendBattle");
    PlayButtonSound();
    const std::string typed = _inputRoomField ? _inputRoomField->Text() : std::string();
    const std::string room = TypedName::Clean(typed, TypedName::kRoomNameMaxLength);
    // A chosen word gets a secret ("cats" becomes "cats-4821"), so only a friend told the whole
    // name can join; a name that carries one already is the friend's, and stays as typed. The
    // digits come from the system, not from the game's seeded stream.
    CommonDefine::SetFriendRoomName(room.empty() ? room : net::WithRoomSecret(room, std::random_device{}()));
    SceneManager::LoadScene(SceneName::GAMESCENE);
}

void TitleManager::CancelSelectRoom() {
    SendEvent("Title_CancelEnterRoomName");
    PlayButtonSound();
    if (_inputRoomField) _inputRoomField->SetText("");
    SetShown(_friendBattlePanel, false);
}

void TitleManager::OnEnterPlayerName() {
    if (!_inputName) return;
    const std::string name = TypedName::Clean(_inputName->Text(), TypedName::kPlayerNameMaxLength);
    if (name.empty()) return;
    SendEvent("Title_EnterPlayerName");
    CommonDefine::SetPlayerName(name);
    if (_lblNameSaved) {
        if (IsRunning(nameSaved_)) StopCoroutine(nameSaved_);
        nameSaved_ = StartCoroutine(ShowNameSaved());
    }
}

Routine TitleManager::ShowNameSaved() {
    SetShown(&_lblNameSaved->GetGameObject(), true);
    co_await Wait(kNameSavedSeconds);
    if (_lblNameSaved) SetShown(&_lblNameSaved->GetGameObject(), false);
}

void TitleManager::LoadGame(std::string_view scene) {
    // A scene that is not there (the engine logs it) leaves the title running: let the player
    // start something else instead of ignoring every touch from now on.
    if (!SceneManager::LoadScene(scene)) _canTouch = true;
}

void TitleManager::PrivacyTouched() {
    PlayButtonSound();
    AdsvertMachine::Instance()->ShowPrivacyOptions();
}

void TitleManager::ClosePopupInternet() {
    SendEvent("Title_ClosePopupInternet");
    PlayButtonSound();
    SetShown(_popupInternet, false);
}

bool TitleManager::CloseTopPopup() {
    auto shown = [](const Ref<GameObject>& popup) { return popup && popup->ActiveInHierarchy(); };
    if (shown(_popupFromBegin)) {
        CancelPlayFromBegin();
    } else if (shown(_popupInternet)) {
        ClosePopupInternet();
    } else if (shown(_friendBattlePanel)) {
        CancelSelectRoom();
    } else {
        return false;
    }
    return true;
}

void TitleManager::RemapRefs(const CloneMap& map) {
    map.Remap(_inputRoomField);
    map.Remap(_inputName);
    map.Remap(_friendBattlePanel);
    map.Remap(_parentDemo);
    map.Remap(_popupInternet);
    map.Remap(_LabelLevel);
    map.Remap(_popupFromBegin);
    map.Remap(_lblFromBeginText);
    map.Remap(_lblNameSaved);
}

}  // namespace pawpath

/*
 * Runs the battle's chat: a touch on the button opens or closes a fan of icons, and a chosen icon
 * slides in on a bubble and goes to the battle. An icon touch passes through GetEvent, which
 * closes the fan, shows the picture and hands the number to the GameManager; an icon from the
 * opponent enters through ShowReceivedMessage and uses the other bubble. Start has to run first,
 * because it records where both bubbles rest and gathers the icons at the button.
 */
#include "battle/EmotionManager.h"
#include "platform/engine/CloneMap.h"

#include <string>

#include "ads/AdsvertMachine.h"
#include "battle/GameManager.h"
#include "core/AudiosName.h"
#include "core/SoundManager.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Tweens.h"

namespace pawpath {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The bubble's sequence: in, a stay, out, a pause, then `after`. Every step holds the bubble
// weakly, so the sequence dies with it.
void RunBubble(UISprite& bubble, float restX, float awayX, std::function<void()> after) {
    GameObject& object = bubble.GetGameObject();
    // A bubble may still be moving for an earlier message; its old sequence has to go, or two of
    // them would pull at the same object.
    Tweens::Kill(object);
    object.SetActive(true);
    Vec3 at = object.GetTransform().LocalPosition();
    at.x = awayX;
    object.GetTransform().SetLocalPosition(at);
    Ref<GameObject> self(&object);
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(object, restX, EmotionManager::kBubbleInSeconds).SetEase(Ease::OutBack))
        .AppendInterval(EmotionManager::kBubbleStaySeconds)
        .Append(Tweens::LocalMoveX(object, awayX, EmotionManager::kBubbleOutSeconds).SetEase(Ease::InBack))
        .AppendInterval(EmotionManager::kBubbleOutWait)
        .AppendCallback([self, after = std::move(after)] {
            // Runs 0.3 + 3.5 + 0.2 + 0.2 = 4.2 s after the start. The received bubble passes no
            // follow-up, hence the test of after.
            if (self) self->SetActive(false);
            if (after) after();
        })
        .SetTarget(object);
}

}  // namespace

// A Ref field added to the class needs its line here too, so that a clone refers to its own
// objects.
void EmotionManager::RemapRefs(const CloneMap& map) {
    for (auto& icon : _listEmotion) map.Remap(icon);
    map.Remap(_btnMessage);
    map.Remap(_displayContent);
    map.Remap(_gameManager);
    map.Remap(_receivedContent);
}

void EmotionManager::Start() {
    if (_gameManager) _gameManager->EmotionManager = this;
    _shouldShowContent = true;
    // A world position, as the icons need not share the button's parent.
    const Vec3 home = _btnMessage ? _btnMessage->GetTransform().Position() : Vec3{};
    for (auto& icon : _listEmotion) {
        if (!icon) continue;
        icon->SetActive(false);
        icon->GetTransform().SetPosition(home);
    }
    if (_displayContent) {
        _displayContent->GetGameObject().SetActive(false);
        // Read before any bubble has run, while it still stands where the scene put it; RunBubble
        // moves it away later.
        _startContentPosX = _displayContent->GetTransform().LocalPosition().x;
    }
    if (_receivedContent) {
        _receivedContent->GetGameObject().SetActive(false);
        _startReceivedPosX = _receivedContent->GetTransform().LocalPosition().x;
    }
}

void EmotionManager::ChatTouched() {
    SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f);
    ShowContent(_shouldShowContent);
}

void EmotionManager::ShowContent(bool open) {
    // The flag holds what the next touch should do, so closing by any route makes the next touch
    // open the fan.
    _shouldShowContent = !open;
    const Vec3 home = _btnMessage ? _btnMessage->GetTransform().Position() : Vec3{};
    for (std::size_t i = 0; i < _listEmotion.size(); ++i) {
        GameObject* icon = _listEmotion[i].Get();
        if (!icon) continue;
        // Also drops the hiding step of a close still under way, which would otherwise switch the
        // icon off shortly after it was opened.
        Tweens::Kill(*icon);
        if (open) {
            icon->SetActive(true);
            // Icons 1 to 4 travel 115, 230, 345 and 460 from where they stand, which is the
            // button's place once a close has finished.
            const float offset = kFanStep * static_cast<float>(i + 1);
            const Vec3 at = icon->GetTransform().LocalPosition();
            if (_fanAlongX) {
                Tweens::LocalMoveX(*icon, at.x - offset, kFanOpenSeconds).SetEase(Ease::Linear);
            } else {
                Tweens::LocalMoveY(*icon, at.y - offset, kFanOpenSeconds).SetEase(Ease::Linear);
            }
        } else {
            Ref<GameObject> self(icon);
            Tweens::Sequence()
                .Append(Tweens::Move(*icon, home, kFanCloseSeconds).SetEase(Ease::Linear))
                .AppendInterval(kFanCloseWait)
                .AppendCallback([self] {
                    if (self) self->SetActive(false);
                })
                .SetTarget(*icon);
        }
    }
}

void EmotionManager::IconTouched(int index) {
    SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f);
    GetEvent(index);
    // The index must be 1 to 4, which the four IconNTouched methods ensure; the range test in
    // GetEvent does not cover this lookup.
    AdsvertMachine::Instance()->LogEvent(std::string(kIcons[static_cast<std::size_t>(index - 1)].event));
}

void EmotionManager::GetEvent(int index) {
    // ShowMessage stops these closing moves and sends the icons home itself, but this call is what
    // resets the flag for the next touch.
    ShowContent(false);
    if (index < 1 || index > static_cast<int>(kIcons.size())) return;
    ShowMessage(kIcons[static_cast<std::size_t>(index - 1)].picture);
    SendEventToClient(index);
}

void EmotionManager::SendEventToClient(int value) {
    if (_gameManager) _gameManager->SendChatEvent(value);
}

std::string EmotionManager::PicturePath(std::string_view picture) { return "Battle/" + std::string(picture); }

void EmotionManager::ShowMessage(std::string_view picture) {
    // The icons go home with the fan's closing: stopping that move here must not leave them
    // where they stood, or the next opening fans them out from there, twice as far.
    const Vec3 home = _btnMessage ? _btnMessage->GetTransform().Position() : Vec3{};
    Show(_btnMessage, false);
    for (auto& icon : _listEmotion) {
        if (!icon) continue;
        Tweens::Kill(*icon);
        icon->SetActive(false);
        icon->GetTransform().SetPosition(home);
    }
    if (!_displayContent) return;
    _displayContent->SetSprite(PicturePath(picture), true);
    // The callback holds the button and not this component, so it does not depend on the component
    // still being there.
    Ref<GameObject> button = _btnMessage;
    RunBubble(*_displayContent, _startContentPosX, _startContentPosX + kBubbleOffset, [button] { Show(button, true); });
}

void EmotionManager::ShowReceivedMessage(int index) {
    // Icon 3, for example, reads kIcons[2] and shows "Battle/boss".
    if (index < 1 || index > static_cast<int>(kIcons.size()) || !_receivedContent) return;
    _receivedContent->SetSprite(PicturePath(kIcons[static_cast<std::size_t>(index - 1)].picture), true);
    // Comes in from 250 to the left of its rest, where the player's own bubble starts 250 to the
    // right. The chat button stays as it is.
    RunBubble(*_receivedContent, _startReceivedPosX, _startReceivedPosX - kBubbleOffset, {});
}

}  // namespace pawpath

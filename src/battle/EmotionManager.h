#pragma once
// The battle's chat: a button that fans out four picture icons, and a message bubble that slides
// in with the chosen picture, stays 3.5 s and slides out. A picture the opponent sends slides in
// on a bubble of its own, from the other side.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UISprite.h"

namespace pawpath {

class GameManager;

class EmotionManager : public Component {
public:
    static constexpr float kFanStep = 115.0f;       // design px between the fanned icons
    static constexpr float kFanOpenSeconds = 0.2f;
    static constexpr float kFanCloseSeconds = 0.1f;
    static constexpr float kFanCloseWait = 0.1f;
    static constexpr float kBubbleOffset = 250.0f;  // how far out the bubble waits
    static constexpr float kBubbleInSeconds = 0.3f;
    static constexpr float kBubbleStaySeconds = 3.5f;
    static constexpr float kBubbleOutSeconds = 0.2f;
    static constexpr float kBubbleOutWait = 0.2f;

    struct Icon {
        std::string_view picture;  // the bubble's sprite name
        std::string_view event;    // sent when the icon is chosen
    };
    static constexpr std::array<Icon, 4> kIcons{{
        {"chat_icon_bad_smelly", "Emotion_Send_Cry"},
        {"chat_icon_sexy_girl", "Emotion_Send_Sexy"},
        {"boss", "Emotion_Send_Boss"},
        {"chat_iconbyebye", "Emotion_Send_ByeBye"},
    }};

    std::vector<Ref<GameObject>> _listEmotion;  // icons 1 to 4
    Ref<GameObject> _btnMessage;
    bool _shouldShowContent = true;
    Ref<UISprite> _displayContent;
    float _startContentPosX = 0;
    Ref<GameManager> _gameManager;  // may be empty
    // The opponent's bubble; it rests at _startReceivedPosX and waits on the far side.
    Ref<UISprite> _receivedContent;
    float _startReceivedPosX = 0;
    // The fan opens leftwards instead of downwards (a chat button beside the board's foot).
    bool _fanAlongX = false;

    void ChatTouched();
    void Icon1Touched() { IconTouched(1); }
    void Icon2Touched() { IconTouched(2); }
    void Icon3Touched() { IconTouched(3); }
    void Icon4Touched() { IconTouched(4); }
    // Closes the fan, then shows icon `index`'s message when it is 1 to 4.
    void GetEvent(int index);
    // Hands the chosen icon to the battle, which passes it to the opponent.
    void SendEventToClient(int value);
    // An icon (1 to 4) the opponent sent; any other index is ignored.
    void ShowReceivedMessage(int index);

    // The fan: open or close.
    void ShowContent(bool open);

protected:
    void Start() override;
    void RemapRefs(const CloneMap& map) override;

private:
    void IconTouched(int index);
    void ShowMessage(std::string_view picture);
    static std::string PicturePath(std::string_view picture);
};

}  // namespace pawpath

#pragma once
// The title screen: the saved level, the demo slideshow, the single-player and battle starts,
// the friend room panel, the player's name and the daily reset of the battle counters.
//
// The three game starts (single play, play from the beginning, normal battle) are guarded by
// _canTouch: once one has begun, a second touch on any of them is ignored until the scene is left.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace pawpath {

class TitleManager : public Component {
public:
    static constexpr std::string_view kLevelFormat = "Lv {0}";
    static constexpr float kDemoFirstWait = 0.5f;
    static constexpr float kDemoFadeSeconds = 1;
    static constexpr float kDemoShownSeconds = 3.5f;  // including the fade-in

    Ref<InputField> _inputRoomField;
    Ref<InputField> _inputName;
    Ref<GameObject> _friendBattlePanel;
    Ref<GameObject> _parentDemo;  // each child a page, each child of a page one widget of it
    Ref<GameObject> _popupInternet;
    Ref<Label> _LabelLevel;
    // Asks before "From level 1" throws away a saved level above 1.
    Ref<GameObject> _popupFromBegin;
    Ref<Label> _lblFromBeginText;
    // A brief "Saved" beside the name field once a name is kept.
    Ref<Label> _lblNameSaved;
    static constexpr float kNameSavedSeconds = 1.5f;
    bool _canTouch = false;

    void SinglePlayerTouched();
    void PlayFromBegin();
    // The "From level 1" control: at level 1 it starts at once; above, it asks first.
    void PlayFromBeginTouched();
    void ConfirmPlayFromBegin();  // "yes": PlayFromBegin as it is
    void CancelPlayFromBegin();   // "no": nothing is lost
    // The question's text for a saved level and score.
    static std::string FromBeginQuestion(int level, int score);
    void StartNomralGame();
    void ShowFriendBattleInput();
    void EnterRoomName();
    void CancelSelectRoom();
    void OnEnterPlayerName();
    void ClosePopupInternet();
    // The consent form again, to see or change the answer about ads.
    void PrivacyTouched();
    // The back key: closes the popup on top as its own control would; false when none is open.
    bool CloseTopPopup();

    // The slideshow: runs as long as the scene does.
    Routine DemoGame();
    // The page shown after `page` among `pageCount` pages: the next one, round to 0.
    static int NextDemoPage(int page, int pageCount);

    void RemapRefs(const CloneMap& map) override;

protected:
    void Start() override;

private:
    void LoadGame(std::string_view scene);
    Routine ShowNameSaved();
    RoutineHandle nameSaved_;
};

}  // namespace pawpath

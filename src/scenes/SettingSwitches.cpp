#include "scenes/SettingSwitches.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"
#include "screens/PausePopup.h"
#include "screens/KeepClearOfNotch.h"

namespace pawpath {
namespace {

Button& AddRoundButton(GameObject& parent, const char* name, std::string_view picture, Vec2 at,
                       const SwitchPlacement& placement) {
    auto& button = GameObject::Create(name, &parent).AddComponent<Button>();
    button.SetSprite(picture);
    button.size = placement.size;
    button.SetAnchor(placement.anchorH, placement.anchorV, at);
    button.depth = placement.depth;
    if (placement.lowerOnTallScreens)
        LowerOnTallScreens(button.GetGameObject());
    return button;
}

// The switch-off button shows the setting as on ("..On" picture), the switch-on one as off.
template <class Switch>
void AddPair(GameObject& parent, const char* name, Vec2 at, Ref<GameObject> Switch::*other,
             const SwitchPlacement& placement) {
    const std::string base = name;
    Button& switchOff =
        AddRoundButton(parent, (base + "On").c_str(), "Buttons/" + base + "On", at, placement);
    Button& switchOn =
        AddRoundButton(parent, (base + "Off").c_str(), "Buttons/" + base + "Off", at, placement);
    auto& off = switchOff.GetGameObject().AddComponent<Switch>();
    auto& on = switchOn.GetGameObject().AddComponent<Switch>();
    off._isBtnOn = false;
    off.*other = &switchOn.GetGameObject();
    on._isBtnOn = true;
    on.*other = &switchOff.GetGameObject();
    switchOff.onClick.Set(&off, &Switch::OnClick);
    switchOn.onClick.Set(&on, &Switch::OnClick);
}

// The highest depth among the widgets of a tree, so what is added later can draw over all of it.
int TopDepth(const GameObject& root) {
    int top = 0;
    if (const auto* widget = root.GetComponent<Widget>()) top = widget->depth;
    for (int i = 0; i < root.ChildCount(); ++i) top = std::max(top, TopDepth(root.Child(i)));
    return top;
}

}  // namespace

void AddSettingSwitches(GameObject& parent, const SwitchPlacement& placement) {
    AddPair<ButtonSound>(parent, "Btn_Sound", placement.sound, &ButtonSound::_anotherBtn, placement);
    AddPair<ButtonVibrate>(parent, "Btn_Vibrate", placement.vibrate, &ButtonVibrate::_anotherVibrateButton, placement);
}

void AddSettingSwitches(const PausePopup& pause) {
    const int over = TopDepth(pause.screen.GetGameObject()) + 1;
    // Sound left of vibration, as on the title; clear of the header band above.
    AddSettingSwitches(pause.panel, {.sound = {-60, 140}, .vibrate = {60, 140}, .size = {92, 92}, .depth = over});
}

}  // namespace pawpath

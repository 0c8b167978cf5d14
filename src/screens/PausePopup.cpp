#include "screens/PausePopup.h"

#include "platform/engine/Engine.h"
#include "screens/OverlayWidgets.h"
#include "screens/UiDepth.h"

namespace pawpath {

PausePopup BuildPausePopup(GameObject& uiRoot) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kPausePopup);
    UISprite& screen = ui.Screen(uiRoot, "PausePopup");
    GameObject& popup = screen.GetGameObject();
    auto& pause = popup.AddComponent<PauseManager>();

    GameObject& panel = ui.Picture(popup, "Panel", "UI/Popup_Panel", OverlaySize::Panel, {0, 0}).GetGameObject();
    ui.Title(panel, "Title", "PAUSED", 44, {0, 262});
    // Below the header: the switches (added by the scene at y 140), Resume, then Title and Rate,
    // spaced evenly down the panel.
    Button& resume = ui.Press(panel, "Resume", "Buttons/Btn_Resume", OverlaySize::WideButton, {0, 20});
    resume.onClick.Set(&pause, &PauseManager::ResumeTouched);

    Button& home = ui.Press(panel, "Home", "Buttons/Btn_Home", OverlaySize::RoundButton, {-100, -120});
    home.onClick.Set(&pause, &PauseManager::BackToTitleTouched);
    ui.Text(panel, "HomeCaption", "Title", 28, OverlayColor::Ink, {-100, -205});
    Button& rate = ui.Press(panel, "Rate", "Buttons/Btn_Rate", OverlaySize::RoundButton, {100, -120});
    rate.onClick.Set(&pause, &PauseManager::RateTouched);
    ui.Text(panel, "RateCaption", "Rate us", 28, OverlayColor::Ink, {100, -205});
    // The consent form again, to see or change the answer about ads.
    ui.Link(panel, "Privacy", "Privacy", 26, {200, 44}, {0, -252}).onClick.Set(&pause, &PauseManager::PrivacyTouched);

    popup.SetActive(false);  // the board shows it
    return {pause, panel, rate};
}

}  // namespace pawpath

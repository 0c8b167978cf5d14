/*
 * Assembles the rate prompt from back to front: the dimmed screen, whose object also carries the
 * controller, then the panel, and on it the ribbon, stars, question and two buttons. Creation
 * order sets the depths, so moving a call changes what is drawn on top.
 */
#include "screens/RatePrompt.h"

#include <string>

#include "platform/engine/Engine.h"
#include "screens/OverlayWidgets.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

constexpr int kStars = 5;
constexpr float kStarPitch = 64;
// Centred 130 to each side, two of these leave a gap of 20 and reach 250 from the middle, inside
// the panel's half width of 280.
constexpr Vec2 kRatePromptButton{240, 78};  // the wide buttons at three quarters, side by side

}  // namespace

RateUsController& BuildRatePrompt(GameObject& uiRoot) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kRatePrompt);
    GameObject& prompt = ui.Screen(uiRoot, "RatePrompt").GetGameObject();
    auto& rate = prompt.AddComponent<RateUsController>();

    GameObject& panel =
        ui.Picture(prompt, "Panel", "UI/Popup_Panel_Small", OverlaySize::SmallPanel, {0, 0}).GetGameObject();
    // 190 is half the small panel's height of 380, so the ribbon is centred on the panel's top
    // edge.
    GameObject& ribbon = ui.Picture(panel, "Ribbon", "UI/Ribbon", OverlaySize::Ribbon, {0, 190}).GetGameObject();
    ui.Title(ribbon, "Title", "RATE US", 38, {0, 8});
    for (int i = 0; i < kStars; ++i) {
        // Centres the row for any star count: with five, x runs -128, -64, 0, 64, 128, leaving 8
        // between stars 56 wide.
        const float x = (static_cast<float>(i) - (kStars - 1) / 2.0f) * kStarPitch;
        ui.Picture(panel, "Star" + std::to_string(i + 1), "Effects/Particle_Star", {56, 56}, {x, 90});
    }
    ui.Text(panel, "Question", "Enjoying Pawpath?\nTell us with a few stars!", 30, OverlayColor::Ink, {0, 0});

    Button& ok = ui.Press(panel, "Rate", "Buttons/Btn_OK", kRatePromptButton, {-130, -110});
    ok.onClick.Set(&rate, &RateUsController::RateTouched);
    Button& cancel = ui.Press(panel, "Cancel", "Buttons/Btn_Cancel", kRatePromptButton, {130, -110});
    cancel.onClick.Set(&rate, &RateUsController::CancelTouched);

    prompt.SetActive(false);
    return rate;
}

}  // namespace pawpath

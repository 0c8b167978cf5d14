/*
 * Builds the clear and game-over contents under one root and ties them to one controller. The
 * controller is added first, so the content builders can bind their buttons to it and store in it
 * the labels and buttons it changes later. The finished contents are then stored in the
 * controller, which shows one and hides the other. The rate button travels separately, through an
 * out parameter, to the returned struct.
 */
#include "screens/EndingOverlay.h"

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tweens.h"
#include "screens/OverlayWidgets.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

constexpr float kSunburstTurnSeconds = 24;
constexpr Vec2 kPanelAt{0, 40};  // panel spans y -260..340; its title band 265..340
constexpr Vec2 kSmallRound{92, 92};  // Home and Rate under the wide button

GameObject& BuildClearContent(GameObject& root, OverlayWidgets& ui, EndingManagerOffline& ending) {
    GameObject& content = ui.Screen(root, "ClearContent").GetGameObject();

    GameObject& rays = ui.Picture(content, "Sunburst", "Effects/Sunburst", {600, 600}, {0, 340}).GetGameObject();
    // A whole turn at even speed, 360 / 24 = 15 degrees a second, ends at the angle it started
    // from, so the endless loop shows no seam.
    Tweens::LocalRotate(rays, 360, kSunburstTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);

    GameObject& panel = ui.Picture(content, "Panel", "UI/Popup_Panel", OverlaySize::Panel, kPanelAt).GetGameObject();
    // Placed from the panel's centre: 40 + 262 = 302, about the middle of the title band 265..340.
    ui.Title(panel, "Title", "LEVEL CLEARED!", 40, {0, 262});
    ui.Picture(panel, "Star", "Effects/Star_Burst", {230, 230}, {0, 120});
    // Empty until ShowClearContent writes the level number.
    Label& level = ui.Title(panel, "LabelCurrentLevel", "", 84, {0, 108});
    level.look.outlineColor = OverlayColor::Outline;
    level.fitWidth = 100;  // on the star's body, however many digits
    ui.Text(panel, "BonusInfo", "Bonus hints for the next level", 24, OverlayColor::Ink, {0, -20});

    Button& x3 = ui.Press(panel, "Btnx3", "Buttons/Btn_Continue_x3", OverlaySize::WideButton, {0, -110});
    x3.onClick.Set(&ending, &EndingManagerOffline::Continuex3);
    // Sits below x3, and its place stays empty until the controller shows it after the delay.
    Button& x1 = ui.Press(panel, "Btnx1", "Buttons/Btn_Continue", OverlaySize::WideButton, {0, -220});
    x1.onClick.Set(&ending, &EndingManagerOffline::Continue);

    ending._LabelCurrentLevel = &level;
    // The controller needs the objects, not the buttons: it hides both on a continue so that
    // neither can be pressed twice.
    ending._Btnx1 = &x1.GetGameObject();
    ending._Btnx3 = &x3.GetGameObject();
    return content;
}

GameObject& BuildGameOverContent(GameObject& root, OverlayWidgets& ui, EndingManagerOffline& ending, Button*& rateControl) {
    GameObject& content = ui.Screen(root, "GameOverContent").GetGameObject();

    GameObject& panel = ui.Picture(content, "Panel", "UI/Popup_Panel", OverlaySize::Panel, kPanelAt).GetGameObject();
    ui.Title(panel, "Title", "GAME OVER", 44, {0, 262});
    ui.Picture(panel, "Cloud", "Effects/Rain_Cloud", {170, 138}, {0, 168});
    // Filled by ShowGameOverContent with two lines, score above level.
    Label& scoreAndLevel = ui.Text(panel, "GameOverLabel", "", 42, OverlayColor::Ink, {0, 40});
    // Leaves 50 units free at either side of the panel for long scores.
    scoreAndLevel.fitWidth = OverlaySize::Panel.x - 100;

    Button& retry = ui.Press(panel, "Retry", "Buttons/Btn_Retry_Wide", OverlaySize::WideButton, {0, -80});
    retry.onClick.Set(&ending, &EndingManagerOffline::RetryTouched);
    // Home and Rate on the panel, captioned as on the pause popup.
    Button& home = ui.Press(panel, "Home", "Buttons/Btn_Home", kSmallRound, {-100, -185});
    home.onClick.Set(&ending, &EndingManagerOffline::BackToTitleTouched);
    ui.Text(panel, "HomeCaption", "Title", 24, OverlayColor::Ink, {-100, -247});
    Button& rate = ui.Press(panel, "Rate", "Buttons/Btn_Rate", kSmallRound, {100, -185});
    rate.onClick.Set(&ending, &EndingManagerOffline::RateTouched);
    // Must be set before returning, since BuildEndingOverlay dereferences the pointer without a
    // check.
    rateControl = &rate;
    ui.Text(panel, "RateCaption", "Rate us", 24, OverlayColor::Ink, {100, -247});

    ending._gameOverLabel = &scoreAndLevel;
    return content;
}

}  // namespace

EndingOverlay BuildEndingOverlay(GameObject& uiRoot) {
    // Awake hides both contents through the controller's references. Run as soon as the component
    // was added, it would find them empty and both contents would stay visible. The batch
    // therefore has to be opened before the root is created and last until the references are
    // stored.
    Engine::Batch wholeTree(Engine::Current());  // the controller awakes with its references set
    // One widget builder, starting at the ending's depth, serves both contents.
    OverlayWidgets ui(UiDepth::kEnding);
    GameObject& root = GameObject::Create("EndingOverlay", &uiRoot);
    auto& ending = root.AddComponent<EndingManagerOffline>();
    ending._clearContent = &BuildClearContent(root, ui, ending);
    Button* rate = nullptr;
    ending._gameOverContent = &BuildGameOverContent(root, ui, ending, rate);
    // The references point into the tree under uiRoot, so they are valid only as long as those
    // objects exist.
    return {ending, *rate};
}

}  // namespace pawpath

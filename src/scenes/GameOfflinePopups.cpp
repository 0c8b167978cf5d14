#include "scenes/GameOfflinePopups.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/UIRoot.h"
#include "screens/OfferCountdown.h"
#include "screens/OverlayWidgets.h"
#include "screens/TapToStartLayout.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

constexpr Vec2 kPanelAt{0, 40};  // as the ending overlay's panel, so the two read alike
constexpr Vec2 kTapToStartWords{528, 103};  // the picture's size at half its pixels

}  // namespace

GameObject& BuildTapToStart(GameObject& uiRoot, GameManagerOffline& board, Widget& bottomRow) {
    Engine::Batch wholeTree(Engine::Current());
    auto& area = GameObject::Create("TapToStart", &uiRoot).AddComponent<Button>();  // no picture: all touch
    area.Stretch();
    area.depth = UiDepth::kTapToStart;
    area.onClick.Set(&board, &GameManagerOffline::TapToStartTouched);

    // The picture covers a taller screen without stretching its hand: it grows, and its sides
    // (plain shade) go past the screen's edges.
    const UICanvas canvas = UICanvas::Current();
    const float grow = std::max(canvas.width / UICanvas::kDesignWidth, canvas.height / UICanvas::kDesignHeight);
    OverlayWidgets ui(UiDepth::kTapToStart + 1);
    ui.Picture(area.GetGameObject(), "Picture", "UI/TapToStart",
               {UICanvas::kDesignWidth * grow, UICanvas::kDesignHeight * grow}, {});
    // The words stand below the board, wherever its last row ends (see TapToStartLayout).
    UISprite& words = ui.Picture(area.GetGameObject(), "Words", "UI/TapToStart_Label", kTapToStartWords, {});
    auto& layout = area.GetGameObject().AddComponent<TapToStartLayout>();
    layout.board = &board;
    layout.label = &words;
    layout.bottomRow = &bottomRow;
    area.GetGameObject().SetActive(false);  // the level start decides
    board.popups.Set(GameManagerOffline::Popup::TapToStart, &area.GetGameObject());
    return area.GetGameObject();
}

GameObject& BuildContinuePopup(GameObject& uiRoot, GameManagerOffline& board) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kContinuePopup);
    GameObject& popup = ui.Screen(uiRoot, "ContinuePopup").GetGameObject();

    GameObject& panel = ui.Picture(popup, "Panel", "UI/Popup_Panel", OverlaySize::Panel, kPanelAt).GetGameObject();
    ui.Title(panel, "Title", "TIME'S UP!", 44, {0, 262});
    const std::string bonus = "+" + std::to_string(static_cast<int>(GameManagerOffline::kContinueSeconds)) + "s";
    Label& seconds = ui.Title(panel, "Bonus", bonus, 96, {0, 135});
    seconds.look.color = OverlayColor::Accent;
    ui.Text(panel, "Offer", "Watch a video to keep playing", 28, OverlayColor::Ink, {0, 40});
    // The offer goes by itself: the player sees how long it stays.
    auto& countdown = popup.AddComponent<OfferCountdown>();
    countdown.label = &ui.Text(panel, "Countdown", "", 26, OverlayColor::Accent, {0, -8});
    countdown.seconds = GameManagerOffline::kContinueOfferSeconds;

    Button& accept = ui.Press(panel, "Accept", "Buttons/Btn_Continue_Video", OverlaySize::WideButton, {0, -100});
    accept.onClick.Set(&board, &GameManagerOffline::AcceptContinueTouched);
    Button& decline = ui.Press(panel, "Decline", "Buttons/Btn_Cancel", OverlaySize::WideButton, {0, -210});
    decline.onClick.Set(&board, &GameManagerOffline::DecineContinueTouched);

    popup.SetActive(false);  // the first time-out shows it
    board.popups.Set(GameManagerOffline::Popup::ContinueOffer, &popup);
    return popup;
}

}  // namespace pawpath

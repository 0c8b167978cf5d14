#include "scenes/GameOfflineHud.h"

#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Slider.h"
#include "screens/HintButton.h"
#include "screens/OverlayWidgets.h"
#include "screens/KeepClearOfNotch.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

constexpr float kTopRowY = -58;  // the top row's anchor offset, lowered on tall screens
constexpr float kBottomRowY = 62;
constexpr float kRowHeight = 92;
constexpr Vec2 kRoundButton{92, 92};
constexpr float kEdgeInset = 62;  // centre of a round button from the screen's side
constexpr Vec2 kLevelPlate{200, 56};
constexpr Vec2 kScorePlate{240, 56};
// The frame keeps its picture's shape; the fill sits inside its rounded track, right of the clock.
constexpr Vec2 kTimeBar{480, 44};
constexpr UIBorder kTimeBarFill{45, 9, 10, 10};
constexpr float kHintButtonScale = 0.8f;  // the shared round button, to the row's size
constexpr float kBesideBannerScale = 0.88f;
constexpr float kBesideBannerInset = 48;
constexpr float kBannerGap = 8;

// A row across the whole width, anchored to the top or the bottom of the screen.
GameObject& Row(GameObject& uiRoot, const char* name, AnchorV v, float y) {
    auto& row = GameObject::Create(name, &uiRoot).AddComponent<Widget>();
    row.Stretch(true, false);
    row.size.y = kRowHeight;
    row.SetAnchor(AnchorH::Center, v, {0, y});
    return row.GetGameObject();
}

// A plate with a caption on its left and a figure on its right; returns the figure.
Label& Plate(OverlayWidgets& ui, GameObject& row, const char* name, const char* caption, Vec2 size, AnchorH h,
             float x) {
    UISprite& plate = ui.Picture(row, name, "UI/Hud_Plate", size, {});
    plate.SetAnchor(h, AnchorV::Center, {x, 0});
    const float half = size.x / 2;
    Label& text = ui.Text(plate.GetGameObject(), "Caption", caption, 22, OverlayColor::Ink, {});
    text.SetAnchor(AnchorH::Left, AnchorV::Center, {24, 0});
    text.SetAlignment(sdl::TextAlign::Left);
    Label& figure = ui.Text(plate.GetGameObject(), "Value", "0", 34, OverlayColor::Accent, {});
    figure.SetAnchor(AnchorH::Right, AnchorV::Center, {-24, 0});
    figure.SetAlignment(sdl::TextAlign::Right);
    figure.size = {half, size.y};
    figure.pivot = {1, 0.5f};
    // A long figure shrinks instead of running into its caption (five capitals at 22 points
    // draw about 78 design pixels wide), with a clear space between the two.
    constexpr float kCaptionWidth = 80, kGap = 14;
    figure.fitWidth = size.x - 2 * 24 - kCaptionWidth - kGap;
    text.size = {half, size.y};
    text.pivot = {0, 0.5f};
    return figure;
}

Button& RoundButton(OverlayWidgets& ui, GameObject& row, const char* name, const char* picture, AnchorH h,
                    float x) {
    Button& button = ui.Press(row, name, picture, kRoundButton, {});
    button.SetAnchor(h, AnchorV::Center, {x, 0});
    return button;
}

void BuildTopRow(GameObject& uiRoot, OverlayWidgets& ui, GameManagerOffline& board) {
    GameObject& row = Row(uiRoot, "TopRow", AnchorV::Top, kTopRowY);
    LowerOnTallScreens(row);

    RoundButton(ui, row, "BtnPause", "Buttons/Btn_Pause", AnchorH::Left, kEdgeInset)
        .onClick.Set(&board, &GameManagerOffline::PauseTouched);
    board._lblCurrentLevel = &Plate(ui, row, "LevelPlate", "LEVEL", kLevelPlate, AnchorH::Left, 230);
    board._lblScore = &Plate(ui, row, "ScorePlate", "SCORE", kScorePlate, AnchorH::Right, -240);
    RoundButton(ui, row, "BtnRestart", "Buttons/Btn_Restart", AnchorH::Right, -kEdgeInset)
        .onClick.Set(&board, &GameManagerOffline::ResetTouched);

    auto& bar = GameObject::Create("TimeBar", &row).AddComponent<Slider>();
    bar.SetBackground("UI/TimeBar_Frame");
    bar.SetForeground("UI/TimeBar_Fill");
    bar.size = kTimeBar;
    bar.fillInset = kTimeBarFill;
    bar.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, -(kTimeBar.y / 2 + 2)});
    bar.depth = UiDepth::kHud;
    board._processManager = &bar;
}

Widget& BuildBottomRow(GameObject& uiRoot, OverlayWidgets& ui, GameManagerOffline& board) {
    // Over a banner the row stands just above its strip, its buttons a little smaller and nearer
    // the sides, so they fit beside the widest board instead of under its last row.
    const float banner = AdBanner::ReservedHeight();
    const float scale = banner > 0 ? kBesideBannerScale : 1;
    const float inset = banner > 0 ? kBesideBannerInset : kEdgeInset;
    const float y = banner > 0 ? banner + kBannerGap + kRoundButton.y * scale / 2 : kBottomRowY;
    GameObject& row = Row(uiRoot, "BottomRow", AnchorV::Bottom, y);
    Button& shuffle = RoundButton(ui, row, "BtnShuffle", "Buttons/Btn_Shuffle", AnchorH::Left, inset);
    shuffle.onClick.Set(&board, &GameManagerOffline::ShuffleTouched);
    shuffle.GetTransform().SetLocalScale({scale, scale, 1});

    HintButtonParts hint = BuildHintButton(row, UiDepth::kHud + 50);
    hint.button.SetAnchor(AnchorH::Right, AnchorV::Center, {-inset, 0});
    hint.button.GetTransform().SetLocalScale({kHintButtonScale * scale, kHintButtonScale * scale, 1});
    hint.button.onClick.Set(&board, &GameManagerOffline::HintTouched);
    return *row.GetComponent<Widget>();
}

}  // namespace

GameOfflineHud BuildGameOfflineHud(GameObject& uiRoot, GameManagerOffline& board) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kHud);
    BuildTopRow(uiRoot, ui, board);
    // What a match gains, copied at the pair each time: above the board, under every popup.
    Label& points = ui.Text(uiRoot, "PointsRise", "+0", 40, OverlayColor::Accent, {});
    points.look.shadow = true;
    points.GetGameObject().SetActive(false);
    board._lblPointsRise = &points;
    return {.bottomRow = BuildBottomRow(uiRoot, ui, board)};
}

}  // namespace pawpath

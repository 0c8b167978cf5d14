#include "scenes/GameSceneUi.h"

#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITexture.h"
#include "screens/OverlayWidgets.h"
#include "screens/KeepClearOfNotch.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

constexpr float kTopRowY = -58;  // lowered on tall screens
constexpr float kRowHeight = 92;
constexpr Vec2 kPlate{250, 56};
constexpr float kPlateX = 150;    // plate centres from the screen's sides
constexpr float kTurnRowY = -84;  // the turn bar's row, below the top row
constexpr Vec2 kTrack{600, 46};
constexpr Vec2 kFill{576, 30};
constexpr float kSecondsInset = 34;  // the seconds' centre from the bar's right end
constexpr Vec2 kChatButton{92, 92};
constexpr float kChatX = -58;     // from the right side, in the row at the board's foot
constexpr float kChatRowY = 70;   // that row's centre above the screen's bottom (or the banner)
constexpr float kBannerGap = 8;
constexpr Vec2 kIcon{96, 96};
// A bubble sits beside its sender's plate, between the two plates, clear of the board.
constexpr Vec2 kBubble{96, 96};
constexpr float kBubbleX = kPlateX + kPlate.x / 2 + 2 + kBubble.x / 2;  // from the sender's side
constexpr std::string_view kRulesText =
    "Take turns with your opponent:\nclear one pair on each turn.\n\n"
    "A turn lasts 20 s at most;\nits time counts against you.\nA wrong pair costs 1 s.\n\n"
    "The board empties:\nthe lower total time wins.";
constexpr float kResultColumnX = 130;  // the two times' centres from the panel's middle
constexpr float kSunburstTurnSeconds = 24;

// Stretches across its parent but not down it, so the height has to be set here. Children anchored
// left or right therefore keep their distance from the screen's sides whatever its width.
GameObject& Row(GameObject& parent, const char* name, AnchorV v, float y) {
    auto& row = GameObject::Create(name, &parent).AddComponent<Widget>();
    row.Stretch(true, false);
    row.size.y = kRowHeight;
    row.SetAnchor(AnchorH::Center, v, {0, y});
    return row.GetGameObject();
}

// A plate with the player's name on its left and their time on its right; returns both.
struct PlateLabels {
    Label* name;
    Label* time;
};
PlateLabels Plate(OverlayWidgets& ui, GameObject& row, const char* object, const char* caption, AnchorH h, float x) {
    UISprite& plate = ui.Picture(row, object, "UI/Hud_Plate", kPlate, {});
    plate.SetAnchor(h, AnchorV::Center, {x, 0});
    Label& name = ui.Text(plate.GetGameObject(), "Name", caption, 24, OverlayColor::Ink, {});
    name.SetAnchor(AnchorH::Left, AnchorV::Center, {22, 0});
    name.SetAlignment(sdl::TextAlign::Left);
    name.size = {kPlate.x * 0.55f, kPlate.y};
    // The pivot on the left edge makes the anchor offset the place where the text begins; the time
    // mirrors this with a pivot on the right edge.
    name.pivot = {0, 0.5f};
    Label& time = ui.Text(plate.GetGameObject(), "Time", "0.0s", 30, OverlayColor::Accent, {});
    time.SetAnchor(AnchorH::Right, AnchorV::Center, {-22, 0});
    time.SetAlignment(sdl::TextAlign::Right);
    time.size = {kPlate.x * 0.45f, kPlate.y};
    time.pivot = {1, 0.5f};
    return {&name, &time};
}

GameProcessManager& TurnBar(OverlayWidgets& ui, GameObject& row) {
    UISprite& track = ui.Picture(row, "TurnBar", "Battle/Process_bar_track", kTrack, {0, 0});
    auto& bar = track.GetGameObject().AddComponent<GameProcessManager>();
    auto& fill = GameObject::Create("Fill", &track.GetGameObject()).AddComponent<Slider>();
    fill.size = kFill;
    fill.depth = UiDepth::kHud + 40;
    fill.backgroundColor = Color{1, 1, 1, 0};
    // Holds the bar's picture for the fill; it draws nothing itself.
    auto& picture = GameObject::Create("Picture", &track.GetGameObject()).AddComponent<UISprite>();
    picture.color = Color{1, 1, 1, 0};
    picture.size = kFill;
    Label& caption = ui.Title(track.GetGameObject(), "Caption", "", 26, {});
    caption.depth = UiDepth::kHud + 60;
    Label& seconds = ui.Title(track.GetGameObject(), "Seconds", "", 30, {});
    seconds.SetAnchor(AnchorH::Right, AnchorV::Center, {-kSecondsInset, 0});
    seconds.depth = UiDepth::kHud + 61;
    seconds.GetGameObject().SetActive(false);
    bar._lblSeconds = &seconds;
    bar._sliderCurrentProcess = &fill;
    bar._spriteProcess = &picture;
    bar._lblText = &caption;
    return bar;
}

}  // namespace

GameObject& BuildBattleHud(GameObject& uiRoot, GameManager& battle) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kHud);
    GameObject& top = Row(uiRoot, "TopRow", AnchorV::Top, kTopRowY);
    LowerOnTallScreens(top);  // the tall screen's anchor, then the notch band
    const PlateLabels you = Plate(ui, top, "YouPlate", "YOU", AnchorH::Left, kPlateX);
    const PlateLabels opponent = Plate(ui, top, "OpponentPlate", "", AnchorH::Right, -kPlateX);
    battle._lblYourTime = you.time;
    battle._lblOpponentTime = opponent.time;
    battle._lblOpponentName = opponent.name;
    battle._lblYourName = you.name;

    GameObject& turnRow = Row(top, "TurnRow", AnchorV::Center, kTurnRowY);
    battle._processManager = &TurnBar(ui, turnRow);
    battle._boardTop = battle._processManager->GetGameObject().GetComponent<Widget>();
    return top;
}

EmotionManager& BuildBattleChat(GameObject& uiRoot, GameManager* battle, GameObject* hudTopRow) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kBattleChat);
    // The button and its fan stand in a row at the board's foot, above a banner's strip: the
    // icons fan out leftwards along it and cover no tile.
    const float banner = AdBanner::ReservedHeight();
    GameObject& row = Row(uiRoot, "ChatRow", AnchorV::Bottom, banner > 0 ? banner + kBannerGap + kChatRowY : kChatRowY);
    auto& chat = row.AddComponent<EmotionManager>();
    chat._gameManager = battle;
    chat._fanAlongX = true;

    // The icons first, so the button draws over them while they gather behind it.
    constexpr void (EmotionManager::*kIconHandlers[])() = {&EmotionManager::Icon1Touched, &EmotionManager::Icon2Touched,
                                                            &EmotionManager::Icon3Touched, &EmotionManager::Icon4Touched};
    for (std::size_t i = 0; i < EmotionManager::kIcons.size(); ++i) {
        const std::string picture = "Battle/" + std::string(EmotionManager::kIcons[i].picture);
        Button& icon = ui.Press(row, "Icon" + std::to_string(i + 1), picture, kIcon, {});
        icon.SetAnchor(AnchorH::Right, AnchorV::Center, {kChatX, 0});
        icon.onClick.Set(&chat, kIconHandlers[i]);
        chat._listEmotion.emplace_back(&icon.GetGameObject());
    }
    Button& button = ui.Press(row, "BtnChat", "Buttons/Btn_Chat", kChatButton, {});
    button.SetAnchor(AnchorH::Right, AnchorV::Center, {kChatX, 0});
    button.onClick.Set(&chat, &EmotionManager::ChatTouched);
    chat._btnMessage = &button.GetGameObject();
    if (battle) battle->_boardBottom = &button;

    // The bubbles, each beside its sender's plate: the chat pictures are speech bubbles themselves.
    GameObject& plates = hudTopRow ? *hudTopRow : Row(uiRoot, "BubbleRow", AnchorV::Top, kTopRowY);
    const auto bubble = [&ui, &plates](const char* name, AnchorH side, float x) -> UISprite& {
        UISprite& picture = ui.Picture(plates, name, "Battle/boss", kBubble, {});
        picture.SetAnchor(side, AnchorV::Center, {x, 0});
        return picture;
    };
    chat._displayContent = &bubble("DisplayContent", AnchorH::Left, kBubbleX);
    chat._receivedContent = &bubble("ReceivedContent", AnchorH::Right, -kBubbleX);
    return chat;
}

EndingManger& BuildBattleEnding(GameObject& uiRoot) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kEnding);
    GameObject& root = GameObject::Create("BattleEnding", &uiRoot);
    auto& ending = root.AddComponent<EndingManger>();

    GameObject& content = ui.Screen(root, "Content").GetGameObject();
    GameObject& rays = ui.Picture(content, "Sunburst", "Effects/Sunburst", {640, 640}, {0, 360}).GetGameObject();
    Tweens::LocalRotate(rays, 360, kSunburstTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);

    UISprite& panel = ui.Picture(content, "Panel", "UI/Popup_Panel", OverlaySize::Panel, {0, 40});
    GameObject& clear = GameObject::Create("ParticleClear", &panel.GetGameObject());
    clear.AddComponent<Widget>();
    ui.Picture(clear, "Star", "Effects/Star_Burst", {200, 200}, {0, 380});
    for (const Vec2 at : {Vec2{-190, 360}, Vec2{-130, 420}, Vec2{150, 410}, Vec2{200, 345}})
        ui.Picture(clear, "Sparkle", "Effects/Particle_Star", {44, 44}, at);
    GameObject& lose = GameObject::Create("ParticleLose", &panel.GetGameObject());
    lose.AddComponent<Widget>();
    ui.Picture(lose, "Cloud", "Effects/Rain_Cloud", {200, 162}, {0, 390});
    ui.Picture(lose, "DropLeft", "Effects/Particle_Raindrop", {24, 40}, {-40, 318});
    ui.Picture(lose, "DropRight", "Effects/Particle_Raindrop", {24, 40}, {30, 326});

    GameObject& card = panel.GetGameObject();
    Label& title = ui.Title(card, "Title", "", 44, {0, 262});
    // The full result text stays on the screen's label for what reads it; the player reads it
    // laid out: both times side by side, the margin under them, the records on one line.
    Label& text = ui.Text(card, "Content", "", 30, OverlayColor::Ink, {0, -30});
    text.size = {460, 440};
    text.GetGameObject().SetActive(false);
    ui.Text(card, "YourCaption", "Your time", 28, OverlayColor::Ink, {-kResultColumnX, 150});
    ui.Text(card, "OpponentCaption", "Opponent time", 28, OverlayColor::Ink, {kResultColumnX, 150});
    Label& yours = ui.Text(card, "YourTime", "", 56, OverlayColor::Accent, {-kResultColumnX, 90});
    Label& theirs = ui.Text(card, "OpponentTime", "", 56, OverlayColor::Accent, {kResultColumnX, 90});
    Label& margin = ui.Text(card, "Margin", "", 30, OverlayColor::Ink, {0, 0});
    margin.size = {500, 90};
    Label& records = ui.Text(card, "Records", "", 28, OverlayColor::Ink, {0, -90});
    records.size = {500, 50};
    Label& note = ui.Text(card, "Note", "", 24, OverlayColor::Ink, {0, -180});
    note.size = {500, 110};
    note.GetGameObject().SetActive(false);
    // The thumbnail is taken but not shown on the panel: there is no room for it beside the text.
    auto& thumbnail = GameObject::Create("Thumbnail", &card).AddComponent<UITexture>();
    thumbnail.size = {120, 214};
    thumbnail.depth = UiDepth::kEnding + 40;
    thumbnail.GetGameObject().SetActive(false);

    Button& retry = ui.Press(content, "Retry", "Buttons/Btn_Retry_Wide", OverlaySize::WideButton, {0, -350});
    retry.onClick.Set(&ending, &EndingManger::RetryTouched);
    const struct {
        const char* name;
        const char* picture;
        const char* label;
        void (EndingManger::*handler)();
    } rounds[] = {
        {"Home", "Buttons/Btn_Home", "Home", &EndingManger::HomeTouched},
        {"Rate", "Buttons/Btn_Rate", "Rate", &EndingManger::RateTouched},
        {"Share", "Buttons/Btn_Share", "Share", &EndingManger::ShareGameTouched},
        {"Recording", "Buttons/Btn_Recording", "Replay", &EndingManger::ShareTouched},
    };
    float x = -210;
    for (const auto& r : rounds) {
        Button& b = ui.Press(content, r.name, r.picture, {110, 110}, {x, -480});
        b.onClick.Set(&ending, r.handler);
        ui.Title(b.GetGameObject(), "Label", r.label, 24, {0, -78});
        if (r.handler == &EndingManger::ShareTouched) ending._btnVideoRecord = &b.GetGameObject();
        x += 140;
    }

    GameObject& leaving = ui.Screen(root, "Leaving").GetGameObject();
    ui.Title(leaving, "Text", "Loading...", 44, {0, 0});

    ending._content = &content;
    ending._lblTitle = &title;
    ending._lblContent = &text;
    ending._texttureThumnail = &thumbnail;
    ending._particleClear = &clear;
    ending._particleLose = &lose;
    ending._sunburnEffect = &rays;
    ending._endingPanel = &leaving;
    ending._lblYourTime = &yours;
    ending._lblOpponentTime = &theirs;
    ending._lblMargin = &margin;
    ending._lblRecords = &records;
    ending._lblNote = &note;
    content.SetActive(false);
    return ending;
}

void BuildBattleStart(GameObject& uiRoot, GameManager& battle) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kBattleWaiting);
    Label& count = ui.Title(uiRoot, "Countdown", "3", 150, {0, 0});
    count.GetGameObject().SetActive(false);
    battle._lblCountdown = &count;

    // The rules card: over the board, which shows through around it.
    auto& card = GameObject::Create("RulesCard", &uiRoot).AddComponent<Widget>();
    card.Stretch();
    UISprite& panel = ui.Picture(card.GetGameObject(), "Panel", "UI/Popup_Panel", OverlaySize::Panel, {0, 60});
    ui.Picture(panel.GetGameObject(), "Ribbon", "UI/Ribbon", OverlaySize::Ribbon, {0, 290});
    ui.Title(panel.GetGameObject(), "Title", "How to battle", 44, {0, 300});
    Label& text = ui.Text(panel.GetGameObject(), "Text", std::string(kRulesText), 30, OverlayColor::Ink, {0, -10});
    text.size = {480, 460};
    Button& ok = ui.Press(card.GetGameObject(), "BtnRulesOk", "Buttons/Btn_OK", {200, 80}, {0, -290});
    ok.onClick.Set(&battle, &GameManager::RulesCardTouched);
    card.GetGameObject().SetActive(false);
    battle._rulesCard = &card.GetGameObject();
}

void BuildBattleReplay(GameObject& uiRoot, GameManager& battle) {
    Engine::Batch wholeTree(Engine::Current());
    OverlayWidgets ui(UiDepth::kBattleWaiting);
    const float banner = AdBanner::ReservedHeight();
    GameObject& row = Row(uiRoot, "ReplayRow", AnchorV::Bottom, banner > 0 ? banner + kBannerGap + kChatRowY : kChatRowY);
    Button& close = ui.Press(row, "BtnCloseReplay", "Buttons/Btn_Close", kChatButton, {});
    close.SetAnchor(AnchorH::Left, AnchorV::Center, {-kChatX, 0});
    close.onClick.Set(&battle, &GameManager::CloseReplayTouched);
    Label& words = ui.Title(row, "Text", "Back to the result", 28, {});
    words.SetAnchor(AnchorH::Left, AnchorV::Center, {-kChatX + kChatButton.x / 2 + 130, 0});
    row.SetActive(false);
    battle._replayPanel = &row;
}

// Builds the panel under a root of its own, so that showing or hiding the root switches the whole
// screen with its cancel button. The text starts empty and is reached through _lblWaiting.
void BuildBattleWaiting(GameObject& uiRoot, GameManager& battle) {
    OverlayWidgets ui(UiDepth::kBattleWaiting);
    auto& root = GameObject::Create("Waiting", &uiRoot).AddComponent<Widget>();
    root.Stretch();
    GameObject& screen = ui.Screen(root.GetGameObject(), "Screen").GetGameObject();
    UISprite& panel = ui.Picture(screen, "Panel", "UI/Popup_Panel_Small", OverlaySize::SmallPanel, {0, 40});
    ui.Picture(panel.GetGameObject(), "Ribbon", "UI/Ribbon", OverlaySize::Ribbon, {0, 180});
    ui.Title(panel.GetGameObject(), "Title", "Friend battle", 44, {0, 190});
    Label& text = ui.Text(panel.GetGameObject(), "Text", "", 30, OverlayColor::Ink, {0, -10});
    text.size = {480, 200};
    Button& cancel = ui.Press(screen, "BtnCancelWaiting", "Buttons/Btn_Cancel", {200, 65}, {0, -230});
    cancel.onClick.Set(&battle, &GameManager::CancelWaitingTouched);
    root.GetGameObject().SetActive(false);
    battle._waitingPanel = &root.GetGameObject();
    battle._lblWaiting = &text;
}

}  // namespace pawpath

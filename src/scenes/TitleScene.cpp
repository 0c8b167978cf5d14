#include "scenes/TitleScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "battle/PracticeBot.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/CenterOnChild.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"
#include "scenes/BotStrengthChooser.h"
#include "scenes/SceneBackground.h"
#include "scenes/SettingSwitches.h"
#include "screens/ButtonAction.h"
#include "screens/ButtonAnimation.h"
#include "screens/CameraMultiResolutionSupport.h"
#include "screens/CrossPromotionButton.h"
#include "screens/CrossPromotionController.h"
#include "screens/PromotionBesideBanner.h"
#include "screens/KeepClearOfNotch.h"
#include "screens/TitleManager.h"
#include "screens/TypedName.h"
#include "screens/UiDepth.h"

namespace pawpath {
namespace {

// Design canvas: 750 x 1334 px, 100 px to a world unit.
constexpr float kCameraSize = 6.67f;
constexpr Color kInk{0.36f, 0.22f, 0.1f};
constexpr Color kSavedGreen{0.16f, 0.55f, 0.2f};
constexpr Color kLinkBlue{0.15f, 0.4f, 0.8f};
constexpr int kPopupDepth = UiDepth::kTitlePopup;  // the panels cover the screen's own controls
constexpr Vec2 kWideButton{300, 97.5f};   // 320 x 104 pictures at 15/16
constexpr Vec2 kRoundButton{92, 92};
constexpr float kTopRowY = -58;           // the top row's anchor offset, lowered on tall screens
constexpr float kCardBesideBanner = 0.8f;  // the cross-promotion card over a banner
constexpr float kBannerGap = 10;           // design pixels between the banner and what stands on it

struct Promotion {
    const char* name;
    const char* picture;
    const char* storeId;
};
// The size is written out, so it has to change with the list: too many entries do not compile,
// while too few leave an entry of null pointers that the strip would still use.
constexpr std::array<Promotion, 3> kPromotions{{
    {"Promo_01", "CrossPromo/Promo_01", "com.pawpath.mochimatch"},
    {"Promo_02", "CrossPromo/Promo_02", "com.pawpath.hoppygarden"},
    {"Promo_03", "CrossPromo/Promo_03", "com.pawpath.bubblereef"},
}};

GameObject& Child(GameObject& parent, const char* name) { return GameObject::Create(name, &parent); }

// A picture widget (a UISprite or a Button) sized and placed on its parent.
template <class T = UISprite>
T& AddPicture(GameObject& parent, const char* name, std::string_view picture, Vec2 size, AnchorH h, AnchorV v,
              Vec2 offset, int depth = 0) {
    // T has to be a widget with SetSprite. The parent decides what the anchor refers to: the
    // screen's edges for the UI root, the panel's edges for a control inside a popup.
    auto& sprite = Child(parent, name).AddComponent<T>();
    sprite.SetSprite(picture);
    sprite.size = size;
    sprite.SetAnchor(h, v, offset);
    sprite.depth = depth;
    return sprite;
}

Button& AddButton(GameObject& parent, const char* name, std::string_view picture, Vec2 size, AnchorH h, AnchorV v,
                  Vec2 offset, int depth = 0) {
    return AddPicture<Button>(parent, name, picture, size, h, v, offset, depth);
}

// Anchors to the horizontal centre of the parent. A caller that wants text aligned to one side
// also has to give the label a size, as the name caption does.
Label& AddLabel(GameObject& parent, const char* name, std::string text, int points, Vec2 offset,
                AnchorV v = AnchorV::Center, int depth = 0) {
    auto& label = Child(parent, name).AddComponent<Label>();
    label.SetText(std::move(text));
    label.look.points = points;
    label.look.color = kInk;
    label.SetAnchor(AnchorH::Center, v, offset);
    label.depth = depth;
    return label;
}

InputField& AddInput(GameObject& parent, const char* name, std::string placeholder, int limit, Vec2 size,
                     Vec2 offset, int depth = 0) {
    auto& field = Child(parent, name).AddComponent<InputField>();
    field.background = LoadSprite("UI/Hud_Plate");
    field.placeholder = std::move(placeholder);
    field.look.points = 30;
    field.look.color = kInk;
    // The caller passes the limit from TypedName, so the rule on length is kept in one place.
    field.SetCharacterLimit(limit);
    field.size = size;
    field.SetAnchor(AnchorH::Center, AnchorV::Center, offset);
    field.depth = depth;
    return field;
}

void BuildWorld() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    // Half the canvas height in world units: 1334 / 100 / 2 = 6.67.
    eye.AddComponent<Camera>().orthographicSize = kCameraSize;
    eye.AddComponent<CameraMultiResolutionSupport>();
    BuildSceneBackground(LoadSprite);
}

void BuildTopRow(GameObject& screen, TitleManager& title) {
    UISprite& plate = AddPicture(screen, "LevelPlate", "UI/Hud_Plate", {200, 56}, AnchorH::Left, AnchorV::Top,
                                 {120, kTopRowY});
    LowerOnTallScreens(plate.GetGameObject());
    // Under the level plate, moving with it: the consent form again.
    auto& privacy = Child(plate.GetGameObject(), "BtnPrivacy").AddComponent<Button>();
    privacy.size = {160, 44};
    privacy.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, -30});
    Label& words = AddLabel(privacy.GetGameObject(), "Words", "Privacy", 26, {0, 0});
    words.look.color = kLinkBlue;
    privacy.onClick.Set(&title, &TitleManager::PrivacyTouched);
    Label& level = AddLabel(plate.GetGameObject(), "LabelLevel", "Lv 1", 34, {0, 0});
    level.fitWidth = plate.size.x - 24;
    title._LabelLevel = &level;

    AddSettingSwitches(screen, {.anchorH = AnchorH::Right,
                                .anchorV = AnchorV::Top,
                                .sound = {-166, kTopRowY},  // sound left of vibration, as on pause
                                .vibrate = {-62, kTopRowY},
                                .size = kRoundButton,
                                .lowerOnTallScreens = true});
}

void BuildDemo(GameObject& screen, TitleManager& title) {
    auto& frame = Child(screen, "ParentDemo").AddComponent<Widget>();
    frame.size = {400, 350};  // the 640 x 560 pages at 5/8
    frame.SetAnchor(AnchorH::Center, AnchorV::Center, {0, 140});
    for (const char* picture : {"Demo/Demo_01", "Demo/Demo_02", "Demo/Demo_03"}) {
        // Each picture hangs under a page object of its own, and the pages are children of the
        // frame in list order. The manager gets only the frame and reaches the pages through it.
        GameObject& page = Child(frame.GetGameObject(), "Page");
        UISprite& shot = AddPicture(page, "Picture", picture, frame.size, AnchorH::Center, AnchorV::Center, {});
        shot.alpha = 0;  // the slideshow fades them in
    }
    title._parentDemo = &frame.GetGameObject();
}

// Places the four starts as a two by two grid. Columns at -157 and 157 leave 14 between buttons
// 300 wide; rows at -100 and -207 leave 9.5 between buttons 97.5 high.
void BuildStarts(GameObject& screen, TitleManager& title) {
    Button& play = AddButton(screen, "BtnSinglePlay", "Buttons/Btn_Play_Wide", kWideButton, AnchorH::Center,
                             AnchorV::Center, {-157, -100});
    play.onClick.Set(&title, &TitleManager::SinglePlayerTouched);
    play.GetGameObject().AddComponent<ButtonAction>();

    Button& fromBegin = AddButton(screen, "BtnPlayFromBegin", "Buttons/Btn_PlayFromBegin", kWideButton,
                                  AnchorH::Center, AnchorV::Center, {157, -100});
    fromBegin.onClick.Set(&title, &TitleManager::PlayFromBeginTouched);

    Button& battle = AddButton(screen, "BtnNormalBattle", "Buttons/Btn_Battle", kWideButton, AnchorH::Center,
                               AnchorV::Center, {-157, -207});
    battle.onClick.Set(&title, &TitleManager::StartNomralGame);

    Button& friends = AddButton(screen, "BtnFriendBattle", "Buttons/Btn_FriendBattle", kWideButton,
                                AnchorH::Center, AnchorV::Center, {157, -207});
    friends.onClick.Set(&title, &TitleManager::ShowFriendBattleInput);
    auto& wiggle = friends.GetGameObject().AddComponent<ButtonAnimation>();
    wiggle._offset = 4;
}

void BuildPlayerName(GameObject& screen, TitleManager& title) {
    // The caption sits on its own line above the field's border, left-aligned with it.
    Label& caption = AddLabel(screen, "NameCaption", "Your name", 24, {-60, -276});
    caption.size = {340 - 2 * InputField::kPadding, 28};
    caption.SetAlignment(sdl::TextAlign::Left);
    InputField& name = AddInput(screen, "InputName", "Type your name", TypedName::kPlayerNameMaxLength, {340, 60},
                                {-60, -330});
    name.onSubmit.Set(title, [&title](const std::string&) { title.OnEnterPlayerName(); });
    title._inputName = &name;
    Button& ok = AddButton(screen, "BtnNameOK", "Buttons/Btn_OK", {160, 52}, AnchorH::Center, AnchorV::Center,
                           {200, -330});
    ok.onClick.Set(&title, &TitleManager::OnEnterPlayerName);
    // On the caption's line, over the OK button: the name was kept.
    Label& saved = AddLabel(screen, "NameSaved", "Saved", 24, {200, -276});
    saved.look.color = kSavedGreen;
    title._lblNameSaved = &saved;
}

// Under the name row: which practice bot the Battle button plays against.
void BuildBotStrength(GameObject& screen) {
    auto& row = Child(screen, "BotStrength").AddComponent<Widget>();
    row.size = {570, 34};
    // Between the name field and the game card, which a banner lifts: 8 design pixels from each.
    row.SetAnchor(AnchorH::Center, AnchorV::Center, {0, -385});
    Label& caption = AddLabel(row.GetGameObject(), "Caption", "Practice bot", 24, {-115, 0});
    caption.pivot = {1, 0.5f};
    caption.SetAlignment(sdl::TextAlign::Right);
    auto& chooser = row.GetGameObject().AddComponent<BotStrengthChooser>();
    static constexpr const char* kNames[] = {"BtnBotEasy", "BtnBotMiddle", "BtnBotHard"};
    for (int i = 0; i < BotStrengthChooser::kChoices; ++i) {
        Button& choice = AddButton(row.GetGameObject(), kNames[i], "UI/Hud_Plate", {130, 34}, AnchorH::Center,
                                   AnchorV::Center, {-40 + 140.0f * float(i), 0});
        choice.onClick.Set(chooser, [&chooser, i] { chooser.Choose(i); });
        Label& name = AddLabel(choice.GetGameObject(), "Label", PracticeBot::NameOf(static_cast<BotStrength>(i)), 22, {});
        name.fitWidth = 116;
        chooser.choices[static_cast<std::size_t>(i)] = &choice;
        chooser.labels[static_cast<std::size_t>(i)] = &name;
    }
}

void BuildCrossPromotion(GameObject& screen) {
    // Over a banner's strip the game card stands just above it, a little smaller, its caption
    // beside it instead of above: the name field's row keeps clear of both on every screen shape.
    constexpr Vec2 kCard{120, 140};
    const float banner = AdBanner::ReservedHeight();
    const float scale = banner > 0 ? kCardBesideBanner : 1;
    const float y = banner > 0 ? banner + kBannerGap + kCard.y * scale / 2 : 125;
    Label& caption = banner > 0 ? AddLabel(screen, "MoreGames", "More games", 24, {-(kCard.x * scale / 2 + 20), y},
                                           AnchorV::Bottom)
                                : AddLabel(screen, "MoreGames", "More games", 24, {0, y + 107}, AnchorV::Bottom);
    if (banner > 0) {
        caption.pivot = {1, 0.5f};
        caption.SetAlignment(sdl::TextAlign::Right);
    }
    auto& strip = Child(screen, "CrossPromotion").AddComponent<CenterOnChild>();
    // One game at a time: whichever the pager centres stands in the middle, with no half-empty
    // window at either end of the list.
    strip.size = {150 * scale, 150 * scale};
    strip.spacing = 150 * scale;
    strip.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, y});
    for (const Promotion& game : kPromotions) {
        GameObject& entry = Child(strip.GetGameObject(), game.name);
        auto& card = entry.AddComponent<Button>();
        card.size = kCard * scale;
        auto& promotion = entry.AddComponent<CrossPromotionButton>();
        promotion._linkStoreAndroid = game.storeId;
        promotion.ImgAndroid = game.picture;
        card.onClick.Set(&promotion, &CrossPromotionButton::OnClick);
    }
    auto& pager = strip.GetGameObject().AddComponent<CrossPromotionController>();
    strip.GetGameObject().AddComponent<PromotionBesideBanner>().strip = &pager;
}

// A dimmed full-screen panel that takes every press; hidden or shown as one.
struct TitlePopup {
    // References to objects that belong to the scene's tree, so the pair is just a handle for the
    // builder and may be dropped after use.
    GameObject& popup;
    GameObject& panel;  // the popup's texts and controls go here
};

// Creates the layers shared by the popups: a stretched root to switch, the dim picture, the panel
// and its heading. The controls added to the panel must be given kPopupDepth too, since the
// helpers default to 0, the depth of the screen's own controls, and would leave them under the
// dim.
TitlePopup AddPopup(GameObject& screen, const char* name, const char* heading) {
    auto& popup = Child(screen, name).AddComponent<Widget>();
    popup.Stretch();
    auto& dim = Child(popup.GetGameObject(), "Dim").AddComponent<UISprite>();
    dim.SetSprite("UI/Dim");
    dim.Stretch();
    // Catches presses beside the panel, so the title's buttons cannot be used while a popup is
    // open.
    dim.blocksPointer = true;
    dim.depth = kPopupDepth;
    UISprite& panel = AddPicture(popup.GetGameObject(), "Panel", "UI/Popup_Panel_Small", {560, 380}, AnchorH::Center,
                                 AnchorV::Center, {}, kPopupDepth);
    panel.blocksPointer = true;
    Label& title = AddLabel(panel.GetGameObject(), "Heading", heading, 36, {0, 120}, AnchorV::Center, kPopupDepth);
    // Leaves 30 on each side of the 560 wide panel; a longer heading shrinks to fit.
    title.fitWidth = 500;
    return {popup.GetGameObject(), panel.GetGameObject()};
}

void BuildFriendBattlePanel(GameObject& screen, TitleManager& title) {
    // The names bind to reference members, so the const does not stop the calls below from
    // changing the objects.
    const auto [popup, panel] = AddPopup(screen, "FriendBattlePanel", "Friend battle");
    AddLabel(panel, "Prompt", "Enter a room name", 28, {0, 60}, AnchorV::Center, kPopupDepth);
    InputField& room =
        AddInput(panel, "InputRoomField", "Room name", TypedName::kRoomNameMaxLength, {420, 64}, {0, -10}, kPopupDepth);
    // Submitting the room name does the same as pressing OK.
    room.onSubmit.Set(title, [&title](const std::string&) { title.EnterRoomName(); });
    title._inputRoomField = &room;
    // Two buttons 200 wide at -110 and 110 leave 20 between them; the other question popup uses
    // the same places.
    Button& ok = AddButton(panel, "BtnEnterRoom", "Buttons/Btn_OK", {200, 65}, AnchorH::Center, AnchorV::Center,
                           {-110, -115}, kPopupDepth);
    ok.onClick.Set(&title, &TitleManager::EnterRoomName);
    Button& cancel = AddButton(panel, "BtnCancelRoom", "Buttons/Btn_Cancel", {200, 65}, AnchorH::Center,
                               AnchorV::Center, {110, -115}, kPopupDepth);
    cancel.onClick.Set(&title, &TitleManager::CancelSelectRoom);
    // Hidden until the manager shows it through the pointer stored next.
    popup.SetActive(false);
    title._friendBattlePanel = &popup;
}

void BuildFromBeginPopup(GameObject& screen, TitleManager& title) {
    const auto [popup, panel] = AddPopup(screen, "PopupFromBegin", "Start again from level 1?");
    // Left empty because the sentence contains the player's level and score, which the manager
    // fills in through _lblFromBeginText.
    Label& text = AddLabel(panel, "Text", "", 28, {0, 20}, AnchorV::Center, kPopupDepth);
    // Two lines as written ("... and score S" / "will be lost."): a long level and score make
    // the text smaller instead of breaking the first line between the score and its figure.
    text.fitWidth = 480;
    title._lblFromBeginText = &text;
    Button& yes = AddButton(panel, "BtnFromBeginYes", "Buttons/Btn_OK", {200, 65}, AnchorH::Center, AnchorV::Center,
                            {-110, -115}, kPopupDepth);
    yes.onClick.Set(&title, &TitleManager::ConfirmPlayFromBegin);
    Button& no = AddButton(panel, "BtnFromBeginNo", "Buttons/Btn_Cancel", {200, 65}, AnchorH::Center,
                           AnchorV::Center, {110, -115}, kPopupDepth);
    no.onClick.Set(&title, &TitleManager::CancelPlayFromBegin);
    popup.SetActive(false);
    title._popupFromBegin = &popup;
}

// Unlike the other two popups, this one is left active by its builder.
void BuildInternetPopup(GameObject& screen, TitleManager& title) {
    const auto [popup, panel] = AddPopup(screen, "PopupInternet", "No connection");
    Label& text = AddLabel(panel, "Text", "Please check your internet\nconnection and try again.", 28, {0, -10},
                           AnchorV::Center, kPopupDepth);
    // Breaks long lines at 460, where the confirmation text above shrinks instead; the fixed
    // message already has its own line break.
    text.look.wrapWidth = 460;
    // Anchored to the panel's top right corner. Its centre is 20 inside and half its size is 36,
    // so it sticks out 16 over both edges.
    Button& close = AddButton(panel, "BtnClose", "Buttons/Btn_Close", {72, 72}, AnchorH::Right, AnchorV::Top,
                              {-20, -20}, kPopupDepth);
    close.onClick.Set(&title, &TitleManager::ClosePopupInternet);
    title._popupInternet = &popup;  // the title hides it when it starts
}

}  // namespace

TitleManager& BuildTitleScene() {
    BuildWorld();
    auto& title = GameObject::Create("TitleManager").AddComponent<TitleManager>();

    GameObject& screen = GameObject::Create("UI Root");
    screen.AddComponent<Widget>().Stretch();
    BuildTopRow(screen, title);
    AddPicture(screen, "Logo", "UI/Logo", {440, 220}, AnchorH::Center, AnchorV::Center, {0, 428});
    BuildDemo(screen, title);
    BuildStarts(screen, title);
    BuildPlayerName(screen, title);
    BuildBotStrength(screen);
    BuildCrossPromotion(screen);
    BuildFriendBattlePanel(screen, title);
    BuildFromBeginPopup(screen, title);
    BuildInternetPopup(screen, title);
    return title;
}

}  // namespace pawpath

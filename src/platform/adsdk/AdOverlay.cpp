/*
 * Builds and runs two ad surfaces from UI widgets: a full-screen overlay and a strip along the
 * bottom edge. Show assembles the overlay and gives it its callbacks; Update then counts watched
 * time, Refresh turns that into the countdown and the close control, and Close destroys the
 * overlay and reports whether the video ended. A strip comes from Build, either on demand through
 * Create or ahead of time through Prepare, which parks it in the static spare_ for a later Create
 * to claim. Strips start hidden, so their owner calls SetCreative and then SetVisible.
 */
#include "platform/adsdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Graphics.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerBuild.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"

namespace pawpath {
namespace {

constexpr Vec2 kCreativeSize{600, 750};
constexpr Vec2 kCloseSize{84, 84};
constexpr float kCloseTop = 64;  // the close control's centre below the top edge
// About 1.96: a 750 by 1334 canvas (1.78) does not count as tall, a 750 by 1624 one (2.17) does.
constexpr float kTallShape = 1334.0f / 750 * 1.1f;  // height / width of a tall phone's canvas
constexpr float kNotchBand = 40;  // design pixels
constexpr Color kLight{1, 1, 1, 1};
constexpr Color kSoft{1, 1, 1, 0.75f};

Label& AddText(GameObject& parent, const char* name, int depth, const std::string& text, int points, Color color) {
    Label& label = AddWidget<Label>(parent, name, depth);
    label.SetText(text);
    label.look.points = points;
    label.look.color = color;  // on an opaque backdrop: no shadow needed
    return label;
}

}  // namespace

AdOverlay& AdOverlay::Show(FullScreenShow show) {
    // Each overlay found raises the new one by 10, and its widgets go no higher than depth + 3, so
    // stacked ads do not interleave: with one up, the next gets 300010.
    const int depth = kDepth + 10 * static_cast<int>(FindObjectsOfType<AdOverlay>().size());
    // Copied because show is moved into the component before the labels need it, as is skippable.
    // The creative reference points outside show, so the move leaves it valid.
    const std::string network = show.network;
    static const AdCreative kNoCreative;
    const AdCreative& creative = show.creative ? *show.creative : kNoCreative;
    const bool skippable = show.skippable;
    Engine::Batch batch(Engine::Current());
    GameObject& root = ScreenLayer("AdOverlay", depth);
    AdOverlay& overlay = root.AddComponent<AdOverlay>(std::move(show));
    AddCover(root, "Backdrop", kBackdropPicture, depth + 1);

    overlay.countdownLabel = &AddText(root, "Countdown", depth + 2, "", 30, kLight);
    // On a tall phone the top controls keep clear of a notch or camera hole, as the game's do.
    const UICanvas canvas = UICanvas::Current();
    // The band lowers both top controls equally: the close centre goes from 64 to 104 below the
    // edge, the countdown from 56 to 96.
    const float band = canvas.height / canvas.width > kTallShape ? kNotchBand : 0;
    const float closeTop = kCloseTop + band;
    overlay.countdownLabel->SetAnchor(AnchorH::Left, AnchorV::Top, {40, -56 - band});
    // With the pivot at the left end the text grows rightwards, so its start stays put as the
    // seconds change.
    overlay.countdownLabel->pivot = {0, 0.5f};
    overlay.countdownLabel->SetAlignment(sdl::TextAlign::Left);
    Label& name = AddText(root, "Network", depth + 2, "Test ad \xC2\xB7 " + network, 24, kSoft);
    name.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, 70});

    Button& picture = AddWidget<Button>(root, "Creative", depth + 2);
    picture.SetSprite(creative.picture);
    picture.size = kCreativeSize;
    picture.SetAnchor(AnchorH::Center, AnchorV::Center, {0, 40});
    picture.onClick.Set(&overlay, &AdOverlay::Click);
    overlay.creativeButton = &picture;
    Label& hint = AddText(root, "StoreHint", depth + 2, "Tap the picture to see it in the store", 26, kSoft);
    // Offsets grow upwards: the picture's lower edge is at 40 - 375 = -335 and this centre at
    // -391, 56 below it.
    hint.SetAnchor(AnchorH::Center, AnchorV::Center, {0, -kCreativeSize.y / 2 - 16});

    Button& close = AddWidget<Button>(root, "Close", depth + 3);
    close.SetSprite(kClosePicture);
    close.size = kCloseSize;
    // Top centre, over the board's plates and clock: no control of the game lies beneath it (the
    // board's pause and restart stand in the top corners, the title's switches top right).
    close.SetAnchor(AnchorH::Center, AnchorV::Top, {0, -closeTop});
    close.onClick.Set(&overlay, &AdOverlay::Close);
    close.GetGameObject().SetActive(false);
    overlay.closeButton = &close;
    overlay.closeCaption = &AddText(root, "CloseCaption", depth + 3, skippable ? "Skip" : "Close", 26, kLight);
    overlay.closeCaption->SetAnchor(AnchorH::Center, AnchorV::Top, {0, -closeTop - kCloseSize.y / 2 - 22});
    // Refresh switches the caption only when the button changes, so both must start inactive. With
    // closeAfter at 0, the Refresh call below shows them at once.
    overlay.closeCaption->GetGameObject().SetActive(false);
    overlay.countdownText_.reserve(32);
    overlay.Refresh();
    return overlay;
}

// The last match visited wins. An overlay that is closing no longer counts, so AnyOnScreen can
// already be false inside its onClosed callback.
AdOverlay* AdOverlay::Top() {
    AdOverlay* top = nullptr;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    engine->ForEachComponent([&](Component& c) {
        if (auto* overlay = dynamic_cast<AdOverlay*>(&c); overlay && !overlay->closing_) top = overlay;
    });
    return top;
}

Button* AdOverlay::CloseControl() const {
    Button* button = closeButton.Get();
    return button && button->GetGameObject().ActiveInHierarchy() && !closing_ ? button : nullptr;
}

Button* AdOverlay::Creative() const { return closing_ ? nullptr : creativeButton.Get(); }

// Clamped because watched_ overshoots on the last frame and keeps growing after the video ends.
double AdOverlay::Remaining() const { return std::max(0.0, show_.videoSeconds - watched_); }

void AdOverlay::Update() {
    if (closing_) return;
    // Unscaled time, so the countdown does not follow the game's time scale.
    watched_ += Time::UnscaledDeltaTime();
    if (!ended_ && watched_ >= show_.videoSeconds) {
        // Set before the callback, so code it runs already sees VideoEnded() true, and so the
        // callback fires only once.
        ended_ = true;
        if (show_.onVideoEnded) show_.onVideoEnded();
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // Rounded up, so a 5 second video starts at 5 and shows 1 until it ends; 4.2 seconds left
    // reads as 5.
    const int second = ended_ ? 0 : static_cast<int>(std::ceil(Remaining()));
    // The text is rebuilt only when the figure changes. shownSecond_ starts at -1, which no
    // countdown reaches, so the first call writes it.
    if (second != shownSecond_ && countdownLabel) {
        shownSecond_ = second;
        countdownText_.clear();
        // Short texts: a label keeps them without a heap block of their own.
        if (!ended_) {
            countdownText_ += "Ends in ";
            countdownText_ += std::to_string(second);
            countdownText_ += " s";
        } else {
            countdownText_ += "Ad complete";
        }
        countdownLabel->SetText(countdownText_);
    }
    // The end of the video also brings the control, so a closeAfter longer than the video cannot
    // leave the ad without one.
    const bool closable = watched_ >= show_.closeAfter || ended_;
    if (closeButton && closable != closeButton->GetGameObject().ActiveSelf()) {
        closeButton->GetGameObject().SetActive(closable);
        if (closeCaption) closeCaption->GetGameObject().SetActive(closable);
    }
    // A skippable ad starts with "Skip"; after the end there is nothing left to skip. The text
    // comparison avoids setting it every frame.
    if (closeCaption && show_.skippable && ended_ && closeCaption->Text() != "Close") closeCaption->SetText("Close");
}

void AdOverlay::Close() {
    if (closing_) return;
    // Set first, so a repeated call, even from within onClosed, does nothing and Top() passes over
    // this overlay.
    closing_ = true;
    // A second tap on the close control, or one meant for the ad, must not reach the game beneath.
    UISystem::HoldPressesNow();
    GameObject::Destroy(&GetGameObject());
    // Called last, after the overlay has left Top(), so the handler may show another ad. It is
    // read from this object after Destroy, so the component must outlive this call. The argument
    // is false when the ad was closed before its end.
    if (show_.onClosed) show_.onClosed(ended_);
}

void AdOverlay::Click() {
    if (!closing_ && show_.onClicked) show_.onClicked();
}

// Density is taken from the width alone, with 1 as its floor. A 1080 by 2400 screen gives 3, so it
// is 800 units tall and gets 90 * 3 = 270 pixels; 750 by 1334 gives 2.083 and 640 units, so 50
// units or 104 pixels.
int AdBanner::SmartBannerHeight(int screenWidth, int screenHeight) {
    const double density = std::max(1.0, screenWidth / 360.0);
    const double tallDp = screenHeight / density;
    const int dp = tallDp > 720 ? 90 : 50;
    return static_cast<int>(std::lround(dp * density));
}

float AdBanner::DesignHeight() {
    const UICanvas canvas = UICanvas::Current();
    return static_cast<float>(SmartBannerHeight(canvas.screenWidth, canvas.screenHeight)) / canvas.scale;
}

AdBanner& AdBanner::Create(std::string network, ClickHandler onClicked) {
    if (AdBanner* spare = spare_.Get()) {
        // Cleared whether or not the strip fits, so a spare is offered only once.
        spare_ = nullptr;
        // Exact float comparison works here: both heights come from DesignHeight, so an unchanged
        // canvas gives the same value. A different network also rejects the spare.
        if (spare->network_ == network && spare->height_ == DesignHeight()) {
            spare->onClicked_ = std::move(onClicked);
            spare->taken_ = true;
            return *spare;
        }
        GameObject::Destroy(&spare->GetGameObject());  // built for another screen
    }
    return Build(std::move(network), std::move(onClicked));
}

void AdBanner::Prepare(std::string network, const std::vector<AdCreative>& creatives) {
    sdl::Canvas* canvas = Graphics::Canvas();
    if (!canvas || !Graphics::Resources()) return;
    if (AdBanner* old = spare_.Get()) GameObject::Destroy(&old->GetGameObject());
    // No click handler yet; Create supplies the real one when it hands the strip out.
    AdBanner& banner = Build(std::move(network), nullptr);
    for (const AdCreative& creative : creatives) {
        // taken_ is still false, so SetCreative keeps the looks gathered so far. The new look is
        // added after this call, so a first-seen icon is loaded by name, while a repeated icon
        // reuses the earlier sprite.
        banner.SetCreative(creative);
        Look& look = banner.looks_.emplace_back();
        look.icon = creative.icon;
        if (banner.iconSprite) look.sprite = banner.iconSprite->sprite;
        UISystem::Prepare(banner.GetGameObject(), *canvas, Graphics::Resources(), look.drawn);
    }
    // As built: no title and no icon until its ad loads.
    if (banner.titleLabel) banner.titleLabel->SetText("");
    if (banner.iconSprite) banner.iconSprite->SetSprite(std::shared_ptr<const Sprite>(), true);
    spare_ = &banner;
}

AdBanner& AdBanner::Build(std::string network, ClickHandler onClicked) {
    Engine::Batch batch(Engine::Current());
    GameObject& root = GameObject::Create("AdBanner");
    GameObject::DontDestroyOnLoad(root);
    Widget& strip = root.AddComponent<Widget>();
    const float height = DesignHeight();
    strip.Stretch(true, false);
    strip.size.y = height;
    // The offset is to the strip's centre, so half its height puts its lower edge on the screen's
    // edge.
    strip.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, height / 2});
    strip.depth = kDepth;
    // Kept for the tag, since network is moved into the component on the next line.
    const std::string name = network;
    AdBanner& banner = root.AddComponent<AdBanner>(std::move(network), std::move(onClicked));
    banner.height_ = height;

    UISprite& backdrop = AddWidget<UISprite>(root, "Backdrop", kDepth + 1);
    backdrop.SetSprite(AdOverlay::kBackdropPicture);
    backdrop.Stretch();
    // The whole strip is the ad: a touch anywhere on it is a click.
    Button& area = AddWidget<Button>(root, "Creative", kDepth + 2);
    area.Stretch();
    area.onClick.Set(&banner, &AdBanner::Click);
    const float iconSide = height * 0.78f;
    UISprite& icon = AddWidget<UISprite>(root, "Icon", kDepth + 3);
    icon.size = {iconSide, iconSide};
    // The icon's left edge lies 24 in from the strip's; the texts start at 48 + iconSide, another
    // 24 past the icon.
    icon.SetAnchor(AnchorH::Left, AnchorV::Center, {24 + iconSide / 2, 0});
    banner.iconSprite = &icon;
    const int points = height > 150 ? 40 : 30;
    Label& title = AddText(root, "Title", kDepth + 3, "", points, kLight);
    title.SetAnchor(AnchorH::Left, AnchorV::Center, {48 + iconSide, points * 0.35f});
    title.pivot = {0, 0.5f};
    title.SetAlignment(sdl::TextAlign::Left);
    banner.titleLabel = &title;
    // The product is taken before the integer division: 40 gives 24 and 30 gives 18.
    Label& tag = AddText(root, "Tag", kDepth + 3, "Ad \xC2\xB7 " + name + " \xC2\xB7 free to play", points * 6 / 10, kSoft);
    tag.SetAnchor(AnchorH::Left, AnchorV::Center, {48 + iconSide, -points * 0.6f});
    tag.pivot = {0, 0.5f};
    tag.SetAlignment(sdl::TextAlign::Left);
    // The title and the tag shrink rather than run into the install word on the right.
    const float room = UICanvas::Current().width - (48 + iconSide) - (32 + points * 4.5f + 24);
    title.fitWidth = room;
    tag.fitWidth = room;
    Label& action = AddText(root, "Install", kDepth + 3, "INSTALL", points, Color{1, 0.85f, 0.3f, 1});
    action.SetAnchor(AnchorH::Right, AnchorV::Center, {-32, 0});
    action.pivot = {1, 0.5f};
    action.SetAlignment(sdl::TextAlign::Right);
    root.SetActive(false);
    return banner;
}

// Used both by Prepare, to make looks, and by the owner, to show an ad. The lookup is by icon
// name, and an icon without a prepared sprite is loaded by name instead.
void AdBanner::SetCreative(const AdCreative& creative) {
    if (iconSprite) {
        const auto prepared = std::find_if(looks_.begin(), looks_.end(), [&](const Look& l) { return l.icon == creative.icon; });
        if (prepared != looks_.end() && prepared->sprite) {
            iconSprite->SetSprite(prepared->sprite, true);  // what loading it by name would give
        } else {
            iconSprite->SetSprite(creative.icon, true);
        }
    }
    if (titleLabel) titleLabel->SetText(creative.title);
    storeId_ = creative.storeId;
    // Shown, the strip keeps what it shows on screen anyway; the other creatives' looks go.
    if (taken_) std::erase_if(looks_, [&](const Look& l) { return l.icon != creative.icon; });
}

void AdBanner::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

const AdBanner* AdBanner::Shown() {
    const AdBanner* shown = nullptr;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    engine->ForEachComponent([&](Component& c) {
        if (auto* banner = dynamic_cast<AdBanner*>(&c); banner && banner->GetGameObject().ActiveInHierarchy())
            shown = banner;
    });
    return shown;
}

bool AdBanner::Visible() const { return GetGameObject().ActiveSelf(); }

void AdBanner::Remove() { GameObject::Destroy(&GetGameObject()); }

void AdBanner::Click() {
    // The handler is empty on a strip that Prepare built and Create has not yet handed out.
    if (onClicked_) onClicked_();
}

}  // namespace pawpath

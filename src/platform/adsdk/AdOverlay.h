#pragma once
// A full-screen ad on screen: the creative, the network's name, a countdown of the video and a
// close control that appears after a few seconds (a skip control first, for a video that may be
// skipped). It lies above every screen of the game and takes every touch, so the game beneath
// gets none while it is up. A touch on the creative is a click. It survives scene loads.
//
// The SDK that showed it hears about everything through the callbacks, on the main loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdsConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/sdl/Texture.h"
#include "platform/services/InlineFunction.h"

namespace pawpath {

class Button;
class Label;
class UISprite;

struct FullScreenShow {
    std::string network;                   // "Network A"
    const AdCreative* creative = nullptr;  // the SDK runtime's, which outlives the show
    double videoSeconds = 5;
    double closeAfter = 3;      // the close (or skip) control appears after this long
    bool skippable = false;     // before the video ends the control skips it
    InlineFunction<void(), 64> onClicked;
    InlineFunction<void(), 64> onVideoEnded;  // watched to the end
    InlineFunction<void(bool watchedToEnd), 64> onClosed;
};

class AdOverlay : public Component {
public:
    static constexpr int kDepth = 300000;  // over message boxes and the banner
    static constexpr std::string_view kBackdropPicture = "Ads/Backdrop";
    static constexpr std::string_view kClosePicture = "Buttons/Btn_Close";

    static AdOverlay& Show(FullScreenShow show);
    // The full-screen ad on top, or none.
    static AdOverlay* Top();
    static bool AnyOnScreen() { return Top() != nullptr; }

    explicit AdOverlay(FullScreenShow show) : show_(std::move(show)) {}

    // The control that ends (or skips) the ad, once it has appeared; none before.
    Button* CloseControl() const;
    Button* Creative() const;
    bool VideoEnded() const { return ended_; }
    bool Skippable() const { return show_.skippable; }
    double Remaining() const;
    const std::string& NetworkName() const { return show_.network; }

    // What the close control does.
    void Close();
    void Click();

    Ref<Label> countdownLabel;
    Ref<Label> closeCaption;
    Ref<Button> closeButton;
    Ref<Button> creativeButton;

protected:
    void Update() override;

private:
    void Refresh();

    FullScreenShow show_;
    double watched_ = 0;
    bool ended_ = false;
    bool closing_ = false;
    int shownSecond_ = -1;  // the countdown's figure now on screen
    std::string countdownText_;
};

// Network A's banner strip along the bottom edge, over the game but under full-screen ads. It is
// hidden until its ad has loaded. A touch on it is a click.
//
// The first strip of a run is built hidden at start (Prepare), its look for each creative made
// ahead: the first banner to load then shows without building, reading or rendering anything.
class AdBanner : public Component {
public:
    static constexpr int kDepth = 200000;

    // Screen pixels of a smart banner's height for a screen: 50 density-independent pixels on
    // screens up to 720 of them tall, 90 on taller ones (a phone is about 360 wide).
    static int SmartBannerHeight(int screenWidth, int screenHeight);
    // The same in design pixels of the current canvas: what the screens keep clear at the bottom.
    static float DesignHeight();
    // What the screens keep clear at the bottom: DesignHeight() while the run has a banner network
    // (the app says so at start), else 0. Read when a scene is built.
    static float ReservedHeight() { return reserved_ ? DesignHeight() : 0; }
    static void SetReserved(bool reserved) { reserved_ = reserved; }

    using ClickHandler = InlineFunction<void(), 48>;

    // The strip Prepare built for this network, while the screen keeps the size it was built
    // for; else a new one.
    static AdBanner& Create(std::string network, ClickHandler onClicked);
    // Builds the strip hidden, and makes what it shows for each of `creatives` (their icons and
    // titles: see UISystem::Prepare), held until the strip shows its first creative (then the
    // others' are let go). Needs the installed graphics.
    static void Prepare(std::string network, const std::vector<AdCreative>& creatives);

    AdBanner(std::string network, ClickHandler onClicked)
        : network_(std::move(network)), onClicked_(std::move(onClicked)) {}

    void SetCreative(const AdCreative& creative);
    // The store identifier of the game it shows; empty before its first creative.
    const std::string& StoreId() const { return storeId_; }
    // The strip on screen now, or none.
    static const AdBanner* Shown();
    void SetVisible(bool visible);
    bool Visible() const;
    void Remove();
    void Click();

    Ref<UISprite> iconSprite;
    Ref<Label> titleLabel;

private:
    static AdBanner& Build(std::string network, ClickHandler onClicked);

    static inline bool reserved_ = false;
    static inline Ref<AdBanner> spare_;  // built by Prepare, not yet taken
    std::string network_;
    std::string storeId_;
    ClickHandler onClicked_;
    float height_ = 0;  // the design height it was built for
    bool taken_ = false;  // handed out by Create
    // A creative's look, prepared: its icon and what drawing the strip with it needs.
    struct Look {
        std::string icon;
        std::shared_ptr<const Sprite> sprite;
        std::vector<sdl::TexturePtr> drawn;
    };
    std::vector<Look> looks_;
};

}  // namespace pawpath

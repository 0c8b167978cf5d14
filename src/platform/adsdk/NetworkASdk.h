#pragma once
// Network A's SDK, as the game sees it: initialisation, a request configuration, full-screen ads
// (interstitial, rewarded, app open) and a banner view, each with the events the SDK raises, and
// an executor that runs an action on the main loop at the next frame.
//
// Threads: load completions and ad events come from the SDK's own thread unless
// SetRaiseAdEventsOnMainLoop(true) was called before Initialize; then they come on the main loop.
// An ad object that has been destroyed raises nothing more.
//
// Handlers and completions are held inside the objects that keep them (InlineFunction), and the
// SDK's texts are its own, for as long as the program runs: a load, its answer and the events of
// an ad allocate nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/InlineFunction.h"

namespace pawpath::neta {

struct AdError {
    int code = 0;
    std::string_view message;  // the SDK's own text
};
struct AdValue {
    std::int64_t valueMicros = 0;  // the price in millionths of the currency unit
    std::string_view currencyCode;  // the SDK's own text
};
// What an event handler may hold: a reference to an engine object and a little more.
template <class... Args>
using EventHandler = InlineFunction<void(Args...), 48>;
struct AdRequest {};  // a plain request: no targeting, no extras
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};
enum class AdPosition { Bottom };
struct AdSize {
    static AdSize SmartBanner() { return {}; }  // full screen width, height chosen for the device
};

// The events of every full-screen ad. Set them on the main loop, before the ad is shown.
struct FullScreenEvents {
    EventHandler<AdValue> OnAdPaid;
    EventHandler<> OnAdImpressionRecorded;
    EventHandler<> OnAdClicked;
    EventHandler<> OnAdFullScreenContentOpened;
    EventHandler<> OnAdFullScreenContentClosed;
    EventHandler<AdError> OnAdFullScreenContentFailed;
};

class FullScreenAd : public FullScreenEvents {
public:
    virtual ~FullScreenAd() = default;
    // Loaded, not yet shown, not destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    // The text of the ad's response information, while the ad lives.
    virtual std::string_view GetResponseInfo() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};
class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};
class RewardedAd : public FullScreenAd {
public:
    // `onUserEarnedReward` is called when the viewer has watched enough to earn the reward.
    virtual void Show(EventHandler<> onUserEarnedReward) = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    EventHandler<> OnBannerAdLoaded;
    EventHandler<AdError> OnBannerAdLoadFailed;
    EventHandler<AdValue> OnAdPaid;
    EventHandler<> OnAdImpressionRecorded;
    EventHandler<> OnAdClicked;
    EventHandler<> OnAdFullScreenContentOpened;
    EventHandler<> OnAdFullScreenContentClosed;

    // The view shows itself once loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual std::string_view GetResponseInfo() const = 0;
};

template <class Ad>
using LoadCompletion = InlineFunction<void(std::shared_ptr<Ad> ad, std::optional<AdError> error), 48>;

class Sdk {
public:
    virtual ~Sdk() = default;
    virtual void SetRaiseAdEventsOnMainLoop(bool value) = 0;
    // `done` is called once the SDK is ready (its status is the SDK's own business).
    virtual void Initialize(EventHandler<> done) = 0;
    // Taken over: the configuration in use from now on.
    virtual void SetRequestConfiguration(RequestConfiguration configuration) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCompletion<InterstitialAd> done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCompletion<RewardedAd> done) = 0;
    virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request, LoadCompletion<AppOpenAd> done) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // The SDK's main-loop executor: `action` runs on the main loop at the next frame.
    virtual void RunOnMainLoop(EventHandler<> action) = 0;
};

}  // namespace pawpath::neta

#pragma once
// Network A's adapter: starts the SDK, keeps one interstitial, one rewarded ad and one banner
// loaded, retries failed loads on its own schedule, shows what the mediator asks for, and reports
// the end of every full-screen ad (CloseInterstitialAds after an interstitial, RewardComplete
// after a rewarded ad). The music is lowered while its interstitial is up.
//
// Retries: the interstitial after 2 s and 4 s, then only when a show request asks; the banner
// after 2 s and 4 s once per run; the rewarded ad without end, 2 s doubling up to 64 s.
// The SDK raises its events on the main loop, and every follow-up of a close, a failure to open
// and a failed load is handed to the SDK's executor once more, to run at the next frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IAdNetwork.h"
#include "platform/adsdk/NetworkASdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace pawpath {

class AdmobManager : public Component, public IAdNetwork {
public:
    AdmobManager(neta::Sdk& sdk, IAdReports& reports) : sdk_(&sdk), reports_(&reports) {}

    void InitWithIds(const std::string& app, const std::string& inter, const std::string& banner,
                     const std::string& rewardId);
    bool ShowInterstitital();
    bool ShowRewardVideo() override;
    bool IsRewardVideoAvaiable() override;
    void ShowBaner(bool value);

    // App-open ads: offered, called by nothing in the game.
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;

    // The operations the adapter schedules by name.
    void RequestAds();
    void RequestInterstitial();
    void RequestBanner();
    void RequestRewardVideo();
    // Calls one of them by its name after `seconds`; an unknown name is logged and dropped.
    void InvokeByName(std::string_view operation, float seconds);

    // IAdNetwork, under the mediator's names.
    bool ShowInterstitial() override { return ShowInterstitital(); }
    void ShowBanner(bool show) override { ShowBaner(show); }

    std::string _appId;
    std::string _interId;
    std::string _bannerId;
    std::string _rewardId;
    std::string _AppOpenAdsID;
    std::shared_ptr<neta::BannerView> bannerView;
    std::shared_ptr<neta::InterstitialAd> interstitialAd;
    std::shared_ptr<neta::RewardedAd> rewardedAd;
    std::shared_ptr<neta::AppOpenAd> appOpenAd;
    static inline std::vector<std::string> ListTestDevice;
    int _timeLoadAdsFailed = 0;
    int _timeLoadBannerFailed = 0;
    int _timeLoadRewardedFailed = 0;
    Event<> OnCloseAppOpenAds;

private:
    void OnInitialized();
    void OnInterstitialLoaded(std::shared_ptr<neta::InterstitialAd> ad, const std::optional<neta::AdError>& error);
    void OnRewardedLoaded(std::shared_ptr<neta::RewardedAd> ad, const std::optional<neta::AdError>& error);
    void OnAppOpenLoaded(std::shared_ptr<neta::AppOpenAd> ad, const std::optional<neta::AdError>& error);
    void OnBannerFailed(const neta::AdError& error);
    void RegisterInterstitialHandlers(neta::InterstitialAd& ad);
    void RegisterRewardedHandlers(neta::RewardedAd& ad);
    void RegisterAppOpenHandlers(neta::AppOpenAd& ad);
    void RegisterBannerHandlers(neta::BannerView& view);
    // A step for the SDK's executor that runs only while this adapter lives.
    void Queue(void (AdmobManager::*step)());
    void RetryInterstitial();
    void RetryBanner();
    void RetryRewardVideo();
    void AfterInterstitialClosed();
    void AfterInterstitialFailed();
    void AfterRewardedClosed();
    void AfterRewardedFailed();
    void RaiseCloseAppOpenAds() { OnCloseAppOpenAds.Raise(); }

    neta::Sdk* sdk_;
    IAdReports* reports_;
    // Made with the ids, handed to the SDK once it is ready.
    std::optional<neta::RequestConfiguration> configuration_;
};

// Seconds before the retry that follows `failures` failed loads: 2^min(failures, 6).
float RetryDelaySeconds(int failures);

}  // namespace pawpath

#pragma once
// The ad mediator's requests, engine-free: the interstitial time rule, the fallback order between
// the two networks, the analytics events, and the two class-level events the screens wait on.
// AdsvertMachine (the component that lives for the run) is built on it.
#include <string>

#include "ads/AdsSettings.h"
#include "ads/AdsType.h"
#include "ads/IAdNetwork.h"
#include "ads/IAnalytics.h"
#include "platform/engine/Event.h"
#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath {

class AdMediator : public IAdReports {
public:
    using AdsType = pawpath::AdsType;
    using GameMode = pawpath::GameMode;

    // Class-level: they outlive every screen, and a handler whose object is gone is never called.
    // CloseInterAds ends every interstitial request exactly once; OnRewardvideoCallback ends every
    // rewarded request that returned true exactly once (true: grant the reward).
    static inline Event<> CloseInterAds;
    static inline Event<bool> OnRewardvideoCallback;

    static constexpr AdsType DefaultAdsType = AdsType::Admob;
    static constexpr int DefaultTimeCallAds = 40;

    AdMediator();

    // Interstitials. true: an ad is going on screen and CloseInterAds follows when it closes.
    // false: nothing was shown and CloseInterAds has already been raised.
    bool ShowTitleAds();
    bool ShowEndingAds();
    // true: a network took the request and OnRewardvideoCallback follows. false: no answer follows,
    // so the caller must stop waiting at once.
    bool ShowRewardVideoAds();
    bool IsRewardVideoAvaiable();
    void ShowBanner(bool value);

    // Dropped, not queued, until isFirebaseInitialized.
    void LogEvent(const std::string& eventValue);
    void LogEvent(const std::string& eValue, const std::string& pValue, int iValue);

    // IAdReports, for the adapters. A report without a matching ad on screen is logged and
    // ignored, so a confused adapter cannot end a request twice.
    void CloseInterstitialAds() override;
    void RewardComplete(bool value) override;
    MainLoopQueue& MainLoop() override { return mainLoop_; }

    // The two network slots; empty until the consent step has ended. The adapters must outlive
    // the mediator (they live on its own scene object).
    void InstallNetworks(IAdNetwork* admob, IAdNetwork* kestrel);
    IAdNetwork* AdmobManager() const { return admob_; }
    IAdNetwork* KestrelManager() const { return kestrel_; }
    // Where events go once the services are up; must outlive the mediator.
    void SetAnalytics(IAnalytics* analytics) { analytics_ = analytics; }

    // The interstitial clock counts from now (construction and power-on); it reads the local
    // wall clock. A device whose time is set back before the last ad counts again from the moment
    // a request notices it, so it refuses for one limit at most.
    void RestartInterstitialClock();
    double TimeShowAds() const { return _timeShowAds; }
    // The six remote values back to their defaults (construction, and every remote fetch).
    void SetRemoteDefaults();

    GameMode CurrentGameMode = GameMode::Normal;
    bool isFirebaseInitialized = false;
    AdsSettings Settings;  // ids and SDK key, filled at power-on

    AdsType TitleAdsType = DefaultAdsType;
    int TimeCallAdsTitle = DefaultTimeCallAds;
    AdsType EndingAdsType = DefaultAdsType;
    int TimeCallAdsEnding = DefaultTimeCallAds;
    AdsType RewardAdsType = DefaultAdsType;
    AdsType BannerAdsType = DefaultAdsType;

    int TimePlay = 0;  // level starts in this run; the board counts them, nothing here reads it

private:
    struct InterstitialRequest;
    static const InterstitialRequest kTitleRequest;
    static const InterstitialRequest kEndingRequest;
    bool ShowInterstitialAds(const InterstitialRequest& request, AdsType type, int limit);
    bool TryInterstitial(IAdNetwork* network);
    bool TryRewardVideo(IAdNetwork* network);
    void RaiseCloseInterAds();
    void LogUnnamedType(const char* request, AdsType type);

    IAdNetwork* admob_ = nullptr;
    IAdNetwork* kestrel_ = nullptr;
    IAnalytics* analytics_ = nullptr;
    MainLoopQueue mainLoop_;
    double _timeShowAds = 0.0;
    int interstitialsOnScreen_ = 0;
    int rewardVideosOnScreen_ = 0;
};

// Seconds as the log writes them: the shortest decimal that reads back to the same value.
std::string FormatSeconds(double seconds);

}  // namespace pawpath

#pragma once
// What the mediator needs of an ad network's adapter, and what the adapter may call back. The
// mediator knows no concrete network: it holds two slots of this interface (network A, network B)
// that stay empty until the consent step has ended.
#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath {

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    // True when an interstitial is going on screen; its end is reported through
    // IAdReports::CloseInterstitialAds. False when none is ready (the adapter then starts a load).
    virtual bool ShowInterstitial() = 0;
    // The same for a rewarded video, whose end is reported through IAdReports::RewardComplete.
    virtual bool ShowRewardVideo() = 0;
    virtual bool IsRewardVideoAvaiable() = 0;
    // Networks without a banner ignore it.
    virtual void ShowBanner(bool show) {}
};

// The mediator's side of an adapter. Call it on the main loop only: an adapter whose SDK answers on
// another thread posts the call to MainLoop() first.
class IAdReports {
public:
    virtual ~IAdReports() = default;
    // The interstitial that a request put on screen has closed or failed to open.
    virtual void CloseInterstitialAds() = 0;
    // The rewarded video that a request put on screen is over: true grants the reward; a video
    // that failed to open reports false.
    virtual void RewardComplete(bool value) = 0;
    virtual MainLoopQueue& MainLoop() = 0;
};

}  // namespace pawpath

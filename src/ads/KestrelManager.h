#pragma once
// Network B's adapter: keeps one interstitial video and one rewarded video loaded, shows them on
// request, lowers the music while a video plays, and reports the end of every video to the
// mediator: CloseInterstitialAds after the interstitial video, RewardComplete after the rewarded
// one (true only when it was watched to the end). A video that fails to show ends its request the
// same way, as a video that was not completed, and the next one is loaded.
// The SDK calls the listener operations on the main loop.
#include <string>
#include <string_view>

#include "ads/IAdNetwork.h"
#include "platform/adsdk/NetworkBSdk.h"
#include "platform/engine/Component.h"

namespace pawpath {

class KestrelManager : public Component,
                       public IAdNetwork,
                       public netb::IInitializationListener,
                       public netb::ILoadListener,
                       public netb::IShowListener {
public:
    KestrelManager(netb::Sdk& sdk, IAdReports& reports) : sdk_(&sdk), reports_(&reports) {}

    void InitWithId(const std::string& Id);
    bool ShowNormalVideo();
    bool ShowRewardVideo() override;
    bool IsRewardVideoAvaiable() override { return _isRewardedLoaded; }
    void LoadInterAds();
    void LoadRewardedAds();

    // IAdNetwork, under the mediator's name; network B has no banner.
    bool ShowInterstitial() override { return ShowNormalVideo(); }

    // The SDK's listener calls.
    std::weak_ptr<const bool> ListenerLife() const override { return LifeToken(); }
    void OnInitializationComplete() override;
    void OnInitializationFailed(netb::InitializationError error, std::string_view message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, netb::LoadError error, std::string_view message) override;
    void OnShowFailure(const std::string& placementId, netb::ShowError error, std::string_view message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, netb::ShowCompletionState state) override;

    std::string BannerID = "banner";
    std::string _kestrelId;
    std::string InterId = "video";
    std::string RewardVideoId = "rewardedVideo";
    bool _isInterLoaded = false;
    bool _isRewardedLoaded = false;

private:
    // The end of a shown video, completed or not.
    void EndVideo(const std::string& placementId, bool completed);

    netb::Sdk* sdk_;
    IAdReports* reports_;
};

}  // namespace pawpath

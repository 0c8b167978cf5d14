#pragma once
// Network B's SDK, simulated on the desktop: initialisation and loads answer from the worker after
// a latency; a shown placement is a full-screen video overlay whose control skips the video until
// it has played to the end. Every listener call comes on the main loop, and a listener whose life
// has ended hears nothing. Placements: "video" (interstitial video) and "rewardedVideo".
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/NetworkBSdk.h"

namespace pawpath {

class SimulatedNetworkB : public netb::Sdk {
public:
    static constexpr const char* kName = "Network B";
    static constexpr const char* kInterstitialPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit SimulatedNetworkB(AdSdkRuntime& runtime);
    ~SimulatedNetworkB() override;

    void Initialize(const std::string& gameId, bool testMode, netb::IInitializationListener* listener) override;
    void Load(const std::string& placementId, netb::ILoadListener* listener) override;
    void Show(const std::string& placementId, netb::IShowListener* listener) override;

    struct State {
        AdSdkRuntime* runtime;
        bool initialized = false;  // main loop only
        bool alive = true;
        std::set<std::string> loaded;  // main loop only
    };

private:
    const AdKindConfig* KindOf(const std::string& placementId) const;

    std::shared_ptr<State> state_;
};

}  // namespace pawpath

#pragma once
// Network B's SDK, simulated on the desktop: initialisation and loads answer from the worker after
// a latency; a shown placement is a full-screen video overlay whose control skips the video until
// it has played to the end. Every listener call comes on the main loop, and a listener whose life
// has ended hears nothing. Placements: "video" (interstitial video) and "rewardedVideo".
// Requests in flight live in the SDK pools and answers travel as the main loop's tasks: loading,
// showing and answering allocate nothing.
#include <array>
#include <memory>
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
        std::array<bool, 2> loaded{};  // by placement (interstitial, rewarded); main loop only
    };

private:
    // 0 for the interstitial placement, 1 for the rewarded one, -1 for any other.
    static int PlacementIndex(const std::string& placementId);
    const AdKindConfig* KindOf(int placement) const;

    std::shared_ptr<State> state_;
};

}  // namespace pawpath

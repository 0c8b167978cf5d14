#pragma once
// Network A's SDK, simulated on the desktop: loads answer from the worker after a latency with
// the fill rate of the behaviour file, shown ads are full-screen overlays, the banner is a strip
// along the bottom edge, and impressions, clicks and "paid" events come as a real SDK raises them.
//
// Beyond the vendor's rules: a full-screen ad that is destroyed while on screen finishes its show
// and still raises its closing events, so whoever waits for its close is never left waiting; a
// show while another full-screen ad is up fails to open.
//
// Its requests in flight, its ads and its banner views live in the SDK pools (SdkPools.h), and
// its answers travel as the main loop's tasks: loading and answering allocate nothing.
#include <atomic>
#include <memory>

#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/NetworkASdk.h"

namespace pawpath {

class SimulatedNetworkA : public neta::Sdk {
public:
    static constexpr const char* kName = "Network A";

    explicit SimulatedNetworkA(AdSdkRuntime& runtime);
    ~SimulatedNetworkA() override;

    void SetRaiseAdEventsOnMainLoop(bool value) override;
    // Also builds the banner strip, hidden, ready for every creative (see AdBanner::Prepare), so
    // that the first banner to load shows without building anything; with no graphics installed
    // the strip is built when the banner loads.
    void Initialize(neta::EventHandler<> done) override;
    void SetRequestConfiguration(neta::RequestConfiguration configuration) override;
    void LoadInterstitial(const std::string& unitId, const neta::AdRequest& request,
                          neta::LoadCompletion<neta::InterstitialAd> done) override;
    void LoadRewarded(const std::string& unitId, const neta::AdRequest& request,
                      neta::LoadCompletion<neta::RewardedAd> done) override;
    void LoadAppOpen(const std::string& unitId, const neta::AdRequest& request,
                     neta::LoadCompletion<neta::AppOpenAd> done) override;
    std::shared_ptr<neta::BannerView> CreateBanner(const std::string& unitId, neta::AdSize size,
                                                   neta::AdPosition position) override;
    void RunOnMainLoop(neta::EventHandler<> action) override;

    const neta::RequestConfiguration& RequestConfigurationInUse() const { return configuration_; }


    // Shared with the ad objects, which may outlive the SDK object by a frame.
    struct Shared {
        AdSdkRuntime* runtime;
        std::atomic<bool> raiseOnMainLoop{false};
        std::atomic<bool> initialized{false};
        std::atomic<bool> alive{true};
        // Raises an event where the switch says: on the main loop, else from the worker.
        void Raise(MainLoopQueue::Task event);
    };

private:
    template <class Ad, class Sim>
    void Load(const AdKindConfig& kind, const std::string& unitId, neta::LoadCompletion<Ad> done);

    std::shared_ptr<Shared> shared_;
    neta::RequestConfiguration configuration_;
};

}  // namespace pawpath

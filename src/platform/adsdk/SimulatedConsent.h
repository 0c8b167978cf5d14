#pragma once
// The consent SDK, simulated on the desktop. It knows the user's region (--consent-region);
// a user in the European Economic Area without a stored answer is shown the consent form in the
// game (agree / decline), and the answer is kept in the key-value store, so the form is not shown
// again unless the game opens it from its privacy entry (ShowPrivacyOptionsForm), in any region.
// Whether ads may be requested follows a stored answer; without one, outside the area they may.
// Without a network the refresh of the consent information fails.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/ConsentSdk.h"

namespace pawpath {

enum class ConsentRegion { EEA, Other };

class SimulatedConsent : public consent::Sdk {
public:
    // The stored answer: 1 agreed, 0 declined; absent until the user has answered.
    static constexpr const char* kAnswerKey = "QV_ConsentAnswer";
    // The id this device has for the debug settings' test device list.
    static constexpr const char* kDeviceHashedId = "PAWPATH-DESKTOP-DEVICE";

    SimulatedConsent(AdSdkRuntime& runtime, ConsentRegion region);
    ~SimulatedConsent() override;

    void RequestConsentInfoUpdate(const consent::RequestParameters& parameters, consent::Completion done) override;
    void LoadAndShowConsentFormIfRequired(consent::Completion done) override;
    bool CanRequestAds() const override;
    // The form again, with the stored answer; a new answer replaces it (for the next start).
    bool ShowPrivacyOptionsForm() override;
    // Where the form's privacy-policy link goes; an empty opener leaves the link out.
    void SetPrivacyPolicy(std::function<void()> open) { state_->openPolicy = std::move(open); }

    // The region in effect: the device's, unless debug settings name this device.
    ConsentRegion EffectiveRegion() const { return region_; }

private:
    struct State {
        std::atomic<bool> updated{false};
        std::atomic<bool> alive{true};
        std::function<void()> openPolicy;  // set and read on the main loop
    };

    AdSdkRuntime* runtime_;
    ConsentRegion deviceRegion_;
    std::atomic<ConsentRegion> region_;
    std::shared_ptr<State> state_;
};

}  // namespace pawpath

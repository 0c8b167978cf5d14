#pragma once
// The privacy-consent step, run before any ad network or analytics service starts. It asks the
// consent SDK to refresh the user's consent information, lets it show its form when the user's
// region requires one, records the outcome, and hands it to the mediator's callback at the next
// frame step, once. When the form step ends without error but ads may not be requested, nothing
// is recorded and the callback never comes: the run goes on without ads.
//
// The SDK may complete on its own thread: a completion only records the outcome; the delivery
// happens on the main loop. The SDK must stop calling before the gate goes (the app stops the
// SDKs' worker before it tears the scene objects down).
#include <atomic>
#include <functional>
#include <optional>

#include "ads/AdsPlugins.h"
#include "platform/adsdk/ConsentSdk.h"
#include "platform/engine/Component.h"

namespace pawpath {

class UMPManager : public Component, public IConsentGate {
public:
    enum class Type { None = 0, UpdateFailed = 1, GatheringFailed = 2, Gathered = 3 };
    static const char* Name(Type type);

    explicit UMPManager(consent::Sdk& sdk) : sdk_(&sdk) {}

    void CheckConsentForm(std::function<void(bool)> action) override;
    void OnConsentInfoUpdated(const std::optional<consent::FormError>& error);
    bool ShowPrivacyOptions() override { return sdk_->ShowPrivacyOptionsForm(); }

    // The outcome waiting to be delivered; written by the SDK's completions, read on the main loop.
    std::atomic<Type> _LoadType{Type::None};
    std::function<void(bool)> CallBackDone;

protected:
    void Update() override;

private:
    consent::Sdk* sdk_;
};

}  // namespace pawpath

/*
 * Decides from a region and one stored answer whether ads may be requested, and puts up the form
 * that writes that answer. A refresh comes first: it settles the region at once and, when it
 * succeeds, marks the shared state updated, without which the form request fails with code 3.
 * Refresh answers come through the task runner and form requests through the main loop's queue;
 * both hold the shared state instead of this object, so they can tell that it is gone and stay
 * silent.
 */
#include "platform/adsdk/SimulatedConsent.h"

#include <algorithm>

#include "platform/adsdk/ConsentForm.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"

namespace pawpath {

using namespace consent;

SimulatedConsent::SimulatedConsent(AdSdkRuntime& runtime, ConsentRegion region)
    : runtime_(&runtime), deviceRegion_(region), region_(region), state_(std::make_shared<State>()) {}

SimulatedConsent::~SimulatedConsent() { state_->alive = false; }

void SimulatedConsent::RequestConsentInfoUpdate(const RequestParameters& parameters, Completion done) {
    const auto& ids = parameters.debugSettings.testDeviceHashedIds;
    const bool testDevice = std::find(ids.begin(), ids.end(), kDeviceHashedId) != ids.end();
    ConsentRegion region = deviceRegion_;
    // The override lasts for this request only, since the region starts from the device's own each
    // time. A listed device in Other with geography EEA gets EEA, and a later request without
    // debug settings puts it back to Other.
    if (testDevice && parameters.debugSettings.geography == DebugGeography::EEA) region = ConsentRegion::EEA;
    if (testDevice && parameters.debugSettings.geography == DebugGeography::NotEEA) region = ConsentRegion::Other;
    region_ = region;
    // Read when the request is made, so a network lost or regained during the latency does not
    // change the answer.
    const bool online = Reachability::IsOnline();
    auto state = state_;
    runtime_->Runner().Submit(runtime_->Jitter(runtime_->Config().consentLatency), [state, online, done] {
        if (!state->alive || !done) return;
        if (!online) {
            done(FormError{2, "Consent information could not be refreshed: the network is unreachable."});
            return;
        }
        state->updated = true;
        done(std::nullopt);  // from the SDK's own thread, as the vendor's may
    });
}

void SimulatedConsent::LoadAndShowConsentFormIfRequired(Completion done) {
    auto state = state_;
    const ConsentRegion region = region_;
    // The form is a widget: it is shown on the main loop, whatever thread asked.
    runtime_->MainLoop().Post([state, region, done] {
        if (!state->alive || !done) return;
        if (!state->updated) {
            done(FormError{3, "The consent form cannot load before the consent information is refreshed."});
            return;
        }
        const bool required = region == ConsentRegion::EEA && !KeyValueStore::Shared().Has(kAnswerKey);
        if (!required) {
            done(std::nullopt);
            return;
        }
        ConsentForm::Show(
            [done](bool agreed) {
                // Stored before done is called, so CanRequestAds called from inside done already
                // follows the new answer.
                if (!KeyValueStore::Shared().WriteInt(kAnswerKey, agreed ? 1 : 0)) {
                    done(FormError{4, "The consent answer could not be stored."});
                    return;
                }
                done(std::nullopt);
            },
            {.given = std::nullopt, .openPolicy = state->openPolicy});
    });
}

bool SimulatedConsent::ShowPrivacyOptionsForm() {
    if (ConsentForm::Open()) return true;  // already up
    KeyValueStore& store = KeyValueStore::Shared();
    // Outside the area nobody was asked: agreeing is what the run went on with.
    const bool given = store.Has(kAnswerKey) ? store.ReadInt(kAnswerKey, 0) == 1 : region_ != ConsentRegion::EEA;
    ConsentForm::Show(
        [](bool agreed) {
            if (!KeyValueStore::Shared().WriteInt(kAnswerKey, agreed ? 1 : 0))
                Log::Error("Consent: the new answer could not be stored.");
        },
        {.given = given, .openPolicy = state_->openPolicy});
    return true;
}

bool SimulatedConsent::CanRequestAds() const {
    // An answer given (in the area, or later from the game's privacy entry anywhere) decides.
    const KeyValueStore& store = KeyValueStore::Shared();
    // The stored answer outranks the region: a stored 0 gives false even in Other, where no answer
    // at all gives true.
    if (store.Has(kAnswerKey)) return store.ReadInt(kAnswerKey, 0) == 1;
    return region_ != ConsentRegion::EEA;
}

}  // namespace pawpath

#pragma once
// The consent SDK, as the game sees it: refresh the user's consent information, load and show the
// consent form when the user's region requires one, and tell whether ads may be requested.
// Completions may come on any thread; the form itself is shown on the main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pawpath::consent {

struct FormError {
    int code = 0;
    std::string message;
};

enum class DebugGeography { Disabled, EEA, NotEEA };
// Applies only on the test devices it lists.
struct DebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};
struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugSettings debugSettings;
};

using Completion = std::function<void(std::optional<FormError> error)>;

class Sdk {
public:
    virtual ~Sdk() = default;
    virtual void RequestConsentInfoUpdate(const RequestParameters& parameters, Completion done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Completion done) = 0;
    virtual bool CanRequestAds() const = 0;
    // Shows the consent form again, with the answer the user gave, so that it may be changed;
    // false when this SDK has no such form.
    virtual bool ShowPrivacyOptionsForm() { return false; }
};

}  // namespace pawpath::consent

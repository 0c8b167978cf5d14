#pragma once
// What the app hands the mediator at start-up: the consent gate, the two network adapters and the
// analytics/remote-settings services. Each is optional; what is missing stays off. With no consent
// gate the consent step never ends, so no adapter is ever made and no service starts.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSettings.h"
#include "ads/IAdNetwork.h"
#include "ads/IAnalytics.h"
#include "platform/cloud/RemoteConfig.h"

namespace pawpath {

class AdMediator;
class GameObject;

// The privacy-consent step. `done` is called at most once, on the main loop, when the step has
// ended (its bool: ads may be requested); in one outcome it is never called.
class IConsentGate {
public:
    virtual ~IConsentGate() = default;
    virtual void CheckConsentForm(std::function<void(bool)> done) = 0;
    // The consent form again, for the user to see or change the answer; false when there is none.
    virtual bool ShowPrivacyOptions() { return false; }
};

struct DependencyStatus {
    bool available = false;
    std::string name;  // the status as the log names it
};

// The analytics and remote-settings services with their common dependency check.
class IAdServices {
public:
    virtual ~IAdServices() = default;
    // Starts the dependency check. `done` may be called from any thread: the mediator brings the
    // answer to the main loop itself.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual IAnalytics& Analytics() = 0;
    // The remote-settings service, once the check has answered "available"; nullptr before, or
    // when there is none. The mediator's FetchDataAsync drives it.
    virtual RemoteConfig* Remote() = 0;
    // The run is ending: a fetch in flight is cancelled (its continuation is still called) and
    // the buffered analytics events are written.
    virtual void Shutdown() {}
};

struct AdsPlugins {
    // Attaches the gate to the mediator's own object.
    std::function<IConsentGate*(GameObject& host)> consentGate;
    // Attach a network's adapter to the mediator's object and start it with the settings' ids.
    // It reports back through `reports` and lives as long as the mediator.
    using NetworkFactory = std::function<IAdNetwork*(GameObject& host, IAdReports& reports, const AdsSettings&)>;
    NetworkFactory admob;    // network A
    NetworkFactory kestrel;  // network B
    std::unique_ptr<IAdServices> services;
    AdsSettings settings = AdsSettings::Defaults();
};

}  // namespace pawpath

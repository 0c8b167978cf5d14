/*
 * Assembles the mediator's plugins from the command line and the data folder. The consent gate is
 * handed over as a factory because it is a component and needs a host object. The services object
 * is built at once, but its constructor only stores the options; the services file is read when
 * the dependency check runs.
 */
#include "app/AdsWiring.h"

#include "ads/GameServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/mainloop/FrameLoop.h"
#include "platform/sdl/ResourcePath.h"

namespace pawpath {
namespace {

// The desktop shows no consent form: the step ends as soon as it is asked for.
class NoConsentForm : public Component, public IConsentGate {
public:
    // The answer comes before this call returns, so the caller's state must be ready beforehand.
    void CheckConsentForm(std::function<void(bool)> done) override { done(true); }
};

}  // namespace

AdsPlugins MakeAdsPlugins(const Options& options, const DataFolder& dataFolder) {
    AdsPlugins plugins;
    plugins.consentGate = [](GameObject& host) -> IConsentGate* { return &host.AddComponent<NoConsentForm>(); };
    GameServicesOptions services;
    services.servicesFile = options.servicesFile.empty()
                                ? sdl::AssetsFolder() / "services.json"
                                : std::filesystem::path(options.servicesFile);
    services.remoteConfigUrl = options.remoteConfigUrl;
    services.analyticsOnWorkerThread = HostHasThreads();
    if (dataFolder.Ready()) services.dataFolder = dataFolder.Root();
    plugins.services = std::make_unique<GameServices>(std::move(services));
    return plugins;
}

}  // namespace pawpath

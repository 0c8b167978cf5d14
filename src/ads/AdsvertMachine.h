#pragma once
// The ad mediator of the run: one object, made before the first scene and kept across every scene
// load. It sets the frame rate, runs the consent step, then starts the services and the two network
// adapters it was given; the requests themselves are AdMediator's.
//
// Start-up (main, before the first scene): AdsvertMachine::CreateSelf(plugins). Screens then use
// AdsvertMachine::Instance().
#include <string>

#include "ads/AdMediator.h"
#include "ads/AdsPlugins.h"
#include "core/Singleton.h"

namespace pawpath {

class AdsvertMachine : public Singleton<AdsvertMachine>, public AdMediator {
public:
    static constexpr int kTargetFrameRate = 60;

    AdsvertMachine() = default;
    explicit AdsvertMachine(AdsPlugins plugins) : plugins_(std::move(plugins)) {}

    // Makes the "AdsvertMachine" object carrying the mediator; a second call keeps the first.
    static AdsvertMachine& CreateSelf(AdsPlugins plugins = {});

    // The one remote fetch of the run (started once the services are up): FetchComplete runs on
    // the main loop when it has ended in any way, resets the six remote values to their defaults
    // and applies what was fetched.
    void FetchDataAsync();
    void FetchComplete(FetchOutcome outcome);

    // The game's privacy entry: the consent form again, with the answer given. False when the
    // run has no consent step that could show it.
    bool ShowPrivacyOptions();

protected:
    void Awake() override;
    // Runs what the services and adapters handed to the main loop.
    void Update() override;
    // The run is ending: the services stop, and a fetch cut short still gets its continuation.
    void OnSingletonDestroy() override;

private:
    void PowerOn();
    void OnConsent(bool);
    void StartSDK();
    void OnDependencies(const DependencyStatus& status);
    void InitializeFirebase();
    void initAds(const std::string& message);
    void initAdmob();
    void initKestrel();

    // The fetch's continuation has a queue of its own, so that the quit can run it alone. It is
    // declared first so that it outlives the services, whose worker may still post to it.
    MainLoopQueue fetchDone_;
    AdsPlugins plugins_;
    IConsentGate* gate_ = nullptr;  // on this object, made at power-on
};

}  // namespace pawpath

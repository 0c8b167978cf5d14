/*
 * Carries start-up along a chain of callbacks. Awake powers on, the consent gate's answer leads to
 * StartSDK and then initAds, and the dependency check's answer comes back through the main-loop
 * queue to switch analytics on and begin the remote fetch. The adapters do not wait for that
 * dependency answer, and a failed check is only logged.
 */
#include "ads/AdsvertMachine.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace pawpath {

AdsvertMachine& AdsvertMachine::CreateSelf(AdsPlugins plugins) {
    if (AdsvertMachine* existing = FindObjectOfType<AdsvertMachine>(true)) {
        Log::Error("AdsvertMachine already exists: the second start-up is ignored");
        return *existing;
    }
    GameObject& holder = GameObject::Create("AdsvertMachine");
    return holder.AddComponent<AdsvertMachine>(std::move(plugins));
}

void AdsvertMachine::Awake() {
    GameObject::DontDestroyOnLoad(GetGameObject());
    PowerOn();
}

void AdsvertMachine::Update() {
    MainLoop().Drain();
    fetchDone_.Drain();
}

// Shutdown comes before the drain because cancelling a fetch is what queues its last continuation,
// and no later Update would run it. MainLoop() is left undrained, so adapter work does not run
// during the quit.
void AdsvertMachine::OnSingletonDestroy() {
    if (!plugins_.services) return;
    plugins_.services->Shutdown();
    fetchDone_.Drain();
}

void AdsvertMachine::PowerOn() {
    Log::Info("Initialing AdsvertMachine ");
    RestartInterstitialClock();
    Time::SetTargetFrameRate(kTargetFrameRate);
    // Must be set before the gate is asked: its answer leads to initAds, which reads Settings.
    Settings = plugins_.settings;
    RestartInterstitialClock();
    if (!plugins_.consentGate) return;  // consent pending for the whole run
    IConsentGate* gate = plugins_.consentGate(GetGameObject());
    gate_ = gate;
    if (!gate) return;
    gate->CheckConsentForm([self = Ref<AdsvertMachine>(this)](bool consent) {
        if (self) self->OnConsent(consent);
    });
}

bool AdsvertMachine::ShowPrivacyOptions() { return gate_ && gate_->ShowPrivacyOptions(); }

// Start-up goes on whatever the consent outcome.
void AdsvertMachine::OnConsent(bool) {
    Log::Info("QV_umpcallback");
    StartSDK();
    initAds("");
}

void AdsvertMachine::StartSDK() {
    if (!plugins_.services) return;
    // The queue is looked up here because the answer may arrive on another thread. That thread
    // only posts; self is tested inside the posted task, on the main loop.
    MainLoopQueue* mainLoop = &MainLoop();
    plugins_.services->CheckDependencies([mainLoop, self = Ref<AdsvertMachine>(this)](DependencyStatus status) {
        mainLoop->Post([self, status = std::move(status)] {
            if (self) self->OnDependencies(status);
        });
    });
}

void AdsvertMachine::OnDependencies(const DependencyStatus& status) {
    if (status.available)
        InitializeFirebase();
    else
        Log::Error("Could not resolve all Firebase dependencies: " + status.name);
}

void AdsvertMachine::InitializeFirebase() {
    isFirebaseInitialized = true;
    IAnalytics& analytics = plugins_.services->Analytics();
    SetAnalytics(&analytics);
    FetchDataAsync();
    analytics.SetAnalyticsCollectionEnabled(true);
}

void AdsvertMachine::initAds(const std::string& message) {
    Log::Info("QV-- Initialing Adsvertisement " + message);
    initAdmob();
    initKestrel();
}

void AdsvertMachine::initAdmob() {
    Log::Info("QV-- Init Adsmob ID " + Settings.AdmobRewardId);
    // InstallNetworks takes both networks at once, so each init passes the other's current adapter
    // back along with its own new one.
    if (plugins_.admob) InstallNetworks(plugins_.admob(GetGameObject(), *this, Settings), KestrelManager());
}

void AdsvertMachine::initKestrel() {
    Log::Info("QV-- Init Kestrel " + Settings.KestrelId);
    if (plugins_.kestrel) InstallNetworks(AdmobManager(), plugins_.kestrel(GetGameObject(), *this, Settings));
}

}  // namespace pawpath

#include "platform/adsdk/SimulatedNetworkB.h"

#include "platform/adsdk/AdOverlay.h"

namespace pawpath {

namespace netb {

const char* Name(InitializationError error) {
    switch (error) {
        case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case InitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* Name(LoadError error) {
    switch (error) {
        case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case LoadError::NO_FILL: return "NO_FILL";
        case LoadError::TIMEOUT: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* Name(ShowError error) {
    switch (error) {
        case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case ShowError::NOT_READY: return "NOT_READY";
        case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
        case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case ShowError::NO_CONNECTION: return "NO_CONNECTION";
        case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
        case ShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* Name(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::SKIPPED: return "SKIPPED";
        case ShowCompletionState::COMPLETED: return "COMPLETED";
        case ShowCompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace netb

namespace {

using namespace netb;

// A listener and its life, taken on the main loop when the request is made.
template <class L>
struct Target {
    L* listener = nullptr;
    std::weak_ptr<const bool> life;
    explicit Target(L* l) : listener(l) {
        if (l) life = l->ListenerLife();
    }
};

// Calls a listener on the main loop, if it still lives then. Any thread.
template <class L, class Call>
void Tell(SimulatedNetworkB::State& state, const Target<L>& target, Call call) {
    if (!target.listener) return;
    state.runtime->MainLoop().Post([target, call] {
        const auto token = target.life.lock();
        if (token && *token) call(*target.listener);
    });
}

}  // namespace

SimulatedNetworkB::SimulatedNetworkB(AdSdkRuntime& runtime) : state_(std::make_shared<State>()) {
    state_->runtime = &runtime;
}

SimulatedNetworkB::~SimulatedNetworkB() { state_->alive = false; }

const AdKindConfig* SimulatedNetworkB::KindOf(const std::string& placementId) const {
    const NetworkConfig& config = state_->runtime->Config().networkB;
    if (placementId == kInterstitialPlacement) return &config.interstitial;
    if (placementId == kRewardedPlacement) return &config.rewarded;
    return nullptr;
}

void SimulatedNetworkB::Initialize(const std::string& gameId, bool, IInitializationListener* initListener) {
    AdSdkRuntime& runtime = *state_->runtime;
    const NetworkConfig& config = runtime.Config().networkB;
    const bool fails = config.initFails || gameId.empty();
    const std::weak_ptr<State> weak = state_;
    const Target<IInitializationListener> listener(initListener);
    runtime.Runner().Submit(runtime.Jitter(config.initLatency), [weak, fails, gameId, listener] {
        auto state = weak.lock();
        if (!state) return;
        state->runtime->MainLoop().Post([weak, fails] {
            if (auto s = weak.lock(); s && s->alive) s->initialized = !fails;
        });
        if (fails) {
            const std::string message = gameId.empty() ? "The game id is empty." : "The ad service could not start.";
            const InitializationError error =
                gameId.empty() ? InitializationError::INVALID_ARGUMENT : InitializationError::INTERNAL_ERROR;
            Tell(*state, listener, [error, message](IInitializationListener& l) { l.OnInitializationFailed(error, message); });
        } else {
            Tell(*state, listener, [](IInitializationListener& l) { l.OnInitializationComplete(); });
        }
    });
}

void SimulatedNetworkB::Load(const std::string& placementId, ILoadListener* loadListener) {
    const Target<ILoadListener> listener(loadListener);
    AdSdkRuntime& runtime = *state_->runtime;
    const AdKindConfig* kind = KindOf(placementId);
    const bool fill = runtime.Chance(kind ? kind->fillRate : 0);
    const double latency = runtime.Jitter(kind ? kind->loadLatency : 0.1);
    const bool initialized = state_->initialized;
    const std::weak_ptr<State> weak = state_;
    runtime.Runner().Submit(latency, [weak, placementId, listener, fill, initialized, known = kind != nullptr] {
        auto state = weak.lock();
        if (!state) return;
        if (!initialized) {
            Tell(*state, listener, [placementId](ILoadListener& l) {
                l.OnAdFailedToLoad(placementId, LoadError::INITIALIZE_FAILED, "The SDK is not initialized.");
            });
        } else if (!known) {
            Tell(*state, listener, [placementId](ILoadListener& l) {
                l.OnAdFailedToLoad(placementId, LoadError::INVALID_ARGUMENT, "No such placement: " + placementId);
            });
        } else if (!fill) {
            Tell(*state, listener, [placementId](ILoadListener& l) {
                l.OnAdFailedToLoad(placementId, LoadError::NO_FILL, "No fill for placement " + placementId);
            });
        } else {
            state->runtime->MainLoop().Post([weak, placementId] {
                if (auto s = weak.lock()) s->loaded.insert(placementId);
            });
            Tell(*state, listener, [placementId](ILoadListener& l) { l.OnAdLoaded(placementId); });
        }
    });
}

void SimulatedNetworkB::Show(const std::string& placementId, IShowListener* showListener) {
    const Target<IShowListener> listener(showListener);
    AdSdkRuntime& runtime = *state_->runtime;
    State& state = *state_;
    const AdKindConfig* kind = KindOf(placementId);
    auto fail = [&](ShowError error, std::string message) {
        Tell(state, listener, [placementId, error, message](IShowListener& l) { l.OnShowFailure(placementId, error, message); });
    };
    if (!state.initialized) return fail(ShowError::NOT_INITIALIZED, "The SDK is not initialized.");
    if (!kind || state.loaded.erase(placementId) == 0)
        return fail(ShowError::NOT_READY, "Placement " + placementId + " is not ready.");
    if (AdOverlay::AnyOnScreen()) return fail(ShowError::ALREADY_SHOWING, "Another video is on screen.");
    if (runtime.Chance(kind->failToOpen)) return fail(ShowError::VIDEO_PLAYER_ERROR, "The video player failed.");

    FullScreenShow show;
    show.network = kName;
    show.creative = runtime.NextCreative();
    show.videoSeconds = kind->videoSeconds;
    show.closeAfter = kind->closeAfter;
    show.skippable = true;
    AdSdkRuntime* rt = &runtime;
    const std::weak_ptr<State> weak = state_;
    show.onClicked = [weak, listener, placementId, creative = show.creative, rt] {
        if (auto s = weak.lock()) Tell(*s, listener, [placementId](IShowListener& l) { l.OnShowClick(placementId); });
        rt->OpenStore(creative);
    };
    show.onClosed = [weak, listener, placementId](bool watchedToEnd) {
        const ShowCompletionState completion = watchedToEnd ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
        if (auto s = weak.lock())
            Tell(*s, listener, [placementId, completion](IShowListener& l) { l.OnShowComplete(placementId, completion); });
    };
    AdOverlay::Show(std::move(show));
    Tell(state, listener, [placementId](IShowListener& l) { l.OnShowStart(placementId); });
}

}  // namespace pawpath

/*
 * Answers ad requests in two stages: chance and settings are read on the calling thread, and the
 * outcome is delivered later as main loop tasks. Initialize and Load hand a job to the runner,
 * which posts the change to the shared State first and the listener call after it. Show goes
 * without the runner: it checks State, opens the overlay and queues its answers directly. Jobs and
 * overlay callbacks hold State weakly, so listeners hear nothing from them once the network is
 * gone.
 */
#include "platform/adsdk/SimulatedNetworkB.h"

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/SdkPools.h"
#include "platform/services/InlineText.h"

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
        // Asked now, while the listener is known to exist; by delivery time its address may be
        // stale. The life is watched, not owned, and stays empty for a null listener.
        if (l) life = l->ListenerLife();
    }
};

// Calls a listener on the main loop, if it still lives then. Any thread.
template <class L, class Call>
void Tell(SimulatedNetworkB::State& state, const Target<L>& target, Call call) {
    if (!target.listener) return;
    state.runtime->MainLoop().Post([target, call] {
        // A freed token and one whose flag has turned false both count as ended. The raw pointer
        // is used only after both checks.
        const auto token = target.life.lock();
        if (token && *token) call(*target.listener);
    });
}

// A load in flight.
struct LoadRequest {
    std::string placementId;
    Target<ILoadListener> listener;
    int placement;
    bool fill;
    bool initialized;
};

// A shown placement, for the overlay's answers.
struct ShownPlacement {
    // Weak, since the overlay's callbacks can outlast the network and must not keep its state.
    std::weak_ptr<SimulatedNetworkB::State> state;
    Target<IShowListener> listener;
    std::string placementId;
};

using Message = InlineText<128>;

}  // namespace

SimulatedNetworkB::SimulatedNetworkB(AdSdkRuntime& runtime) : state_(MakeShared<State>()) {
    state_->runtime = &runtime;
}

// A worker job may hold a strong reference for a moment, so State can outlast this object; the
// flag stops a late initialization task from changing it.
SimulatedNetworkB::~SimulatedNetworkB() { state_->alive = false; }

int SimulatedNetworkB::PlacementIndex(const std::string& placementId) {
    if (placementId == kInterstitialPlacement) return 0;
    if (placementId == kRewardedPlacement) return 1;
    return -1;
}

const AdKindConfig* SimulatedNetworkB::KindOf(int placement) const {
    const NetworkConfig& config = state_->runtime->Config().networkB;
    if (placement == 0) return &config.interstitial;
    if (placement == 1) return &config.rewarded;
    return nullptr;
}

void SimulatedNetworkB::Initialize(const std::string& gameId, bool, IInitializationListener* initListener) {
    AdSdkRuntime& runtime = *state_->runtime;
    const NetworkConfig& config = runtime.Config().networkB;
    const bool noId = gameId.empty();
    // An empty id fails even when the configuration lets initialization succeed, and it outranks a
    // configured failure: with both, the answer is INVALID_ARGUMENT.
    const bool fails = config.initFails || noId;
    const std::weak_ptr<State> weak = state_;
    const Target<IInitializationListener> listener(initListener);
    runtime.Runner().Submit(runtime.Jitter(config.initLatency), [weak, fails, noId, listener] {
        auto state = weak.lock();
        if (!state) return;
        // Posted ahead of the answer, so a listener that calls Load from OnInitializationComplete
        // finds the flag set. A failed attempt also clears a flag left by an earlier success.
        state->runtime->MainLoop().Post([weak, fails] {
            if (auto s = weak.lock(); s && s->alive) s->initialized = !fails;
        });
        if (fails) {
            const std::string_view message = noId ? "The game id is empty." : "The ad service could not start.";
            const InitializationError error = noId ? InitializationError::INVALID_ARGUMENT : InitializationError::INTERNAL_ERROR;
            Tell(*state, listener, [error, message](IInitializationListener& l) { l.OnInitializationFailed(error, message); });
        } else {
            Tell(*state, listener, [](IInitializationListener& l) { l.OnInitializationComplete(); });
        }
    });
}

void SimulatedNetworkB::Load(const std::string& placementId, ILoadListener* loadListener) {
    AdSdkRuntime& runtime = *state_->runtime;
    const int placement = PlacementIndex(placementId);
    const AdKindConfig* kind = KindOf(placement);
    // Both draws are made even for a request that is bound to fail. An unknown placement has no
    // kind, so it gets a fill chance of 0 and a base latency of 0.1 seconds before its error.
    const bool fill = runtime.Chance(kind ? kind->fillRate : 0);
    const double latency = runtime.Jitter(kind ? kind->loadLatency : 0.1);
    // The initialized flag is copied at the call: a Load made before initialization lands fails,
    // even if it lands during the load's latency.
    auto request = MakeShared<LoadRequest>(
        LoadRequest{placementId, Target<ILoadListener>(loadListener), placement, fill, state_->initialized});
    const std::weak_ptr<State> weak = state_;
    runtime.Runner().Submit(latency, [weak, request] {
        auto state = weak.lock();
        if (!state) return;
        const Target<ILoadListener>& listener = request->listener;
        // The order of these checks picks the error: an unknown placement on an uninitialized
        // network reports INITIALIZE_FAILED, not INVALID_ARGUMENT.
        if (!request->initialized) {
            Tell(*state, listener, [request](ILoadListener& l) {
                l.OnAdFailedToLoad(request->placementId, LoadError::INITIALIZE_FAILED, "The SDK is not initialized.");
            });
        } else if (request->placement < 0) {
            Tell(*state, listener, [request](ILoadListener& l) {
                l.OnAdFailedToLoad(request->placementId, LoadError::INVALID_ARGUMENT,
                                   Message("No such placement: ", request->placementId));
            });
        } else if (!request->fill) {
            Tell(*state, listener, [request](ILoadListener& l) {
                l.OnAdFailedToLoad(request->placementId, LoadError::NO_FILL,
                                   Message("No fill for placement ", request->placementId));
            });
        } else {
            // The loaded flags belong to the main loop, so the worker only posts the change. Each
            // is a flag, not a count: two filled loads in a row still allow one show.
            state->runtime->MainLoop().Post([weak, placement = request->placement] {
                if (auto s = weak.lock()) s->loaded[static_cast<std::size_t>(placement)] = true;
            });
            Tell(*state, listener, [request](ILoadListener& l) { l.OnAdLoaded(request->placementId); });
        }
    });
}

void SimulatedNetworkB::Show(const std::string& placementId, IShowListener* showListener) {
    AdSdkRuntime& runtime = *state_->runtime;
    State& state = *state_;
    const int placement = PlacementIndex(placementId);
    const AdKindConfig* kind = KindOf(placement);
    auto shown = MakeShared<ShownPlacement>(ShownPlacement{state_, Target<IShowListener>(showListener), placementId});
    const auto fail = [&](ShowError error, std::string_view message, bool notReady = false) {
        Tell(state, shown->listener, [shown, message, error, notReady](IShowListener& l) {
            // A composed message is built at delivery from the stored id, because the captured
            // view may only point at text that outlasts Show, such as the literals below.
            if (notReady) {
                l.OnShowFailure(shown->placementId, error, Message("Placement ", shown->placementId, " is not ready."));
            } else {
                l.OnShowFailure(shown->placementId, error, message);
            }
        });
    };
    if (!state.initialized) return fail(ShowError::NOT_INITIALIZED, "The SDK is not initialized.");
    bool ready = false;
    // The load is used up by this attempt whatever the later checks say, so a show refused for
    // another video needs a new Load. An unknown placement skips this and ends as NOT_READY.
    if (kind) {
        ready = state.loaded[static_cast<std::size_t>(placement)];
        state.loaded[static_cast<std::size_t>(placement)] = false;
    }
    if (!ready) return fail(ShowError::NOT_READY, {}, true);
    if (AdOverlay::AnyOnScreen()) return fail(ShowError::ALREADY_SHOWING, "Another video is on screen.");
    // The kind can't be null from here on, because ready becomes true only inside the branch that
    // tested it.
    if (runtime.Chance(kind->failToOpen)) return fail(ShowError::VIDEO_PLAYER_ERROR, "The video player failed.");

    FullScreenShow show;
    show.network = kName;
    show.creative = &runtime.NextCreative();
    show.videoSeconds = kind->videoSeconds;
    show.closeAfter = kind->closeAfter;
    show.skippable = true;
    // The report is queued but the store opens within the click itself, even when the network is
    // gone, so the runtime must outlive the overlay.
    show.onClicked = [shown, creative = show.creative, rt = &runtime] {
        if (auto s = shown->state.lock())
            Tell(*s, shown->listener, [shown](IShowListener& l) { l.OnShowClick(shown->placementId); });
        rt->OpenStore(*creative);
    };
    // Skipping is allowed for both placements, so the completion state is what tells a watched
    // rewarded video from an abandoned one.
    show.onClosed = [shown](bool watchedToEnd) {
        const ShowCompletionState completion = watchedToEnd ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
        if (auto s = shown->state.lock())
            Tell(*s, shown->listener, [shown, completion](IShowListener& l) { l.OnShowComplete(shown->placementId, completion); });
    };
    AdOverlay::Show(std::move(show));
    Tell(state, shown->listener, [shown](IShowListener& l) { l.OnShowStart(shown->placementId); });
}

}  // namespace pawpath

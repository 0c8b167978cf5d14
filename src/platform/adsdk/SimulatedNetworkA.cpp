/*
 * Plays an ad network from the runtime's settings and draws. A load draws its fill and latency
 * when it is called, waits on the runner and hands its completion either an error or a new ad
 * object; showing that object puts up an AdOverlay whose callbacks become the ad's events. A
 * banner view takes a similar path but changes its strip on the main loop. Ads, banner views and
 * pending loads hold Shared, whose Raise picks the thread for events and load answers and drops
 * them once the SDK object is gone.
 */
#include "platform/adsdk/SimulatedNetworkA.h"

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/SdkPools.h"
#include "platform/services/InlineText.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

using namespace neta;

constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 10;
constexpr int kErrorAlreadyShowing = 11;
constexpr int kErrorOpenFailed = 12;
constexpr int kErrorInitFailed = 0;

constexpr std::string_view kCurrency = "USD";

// Unit ids and response texts: room for the ids a network hands out, the heap beyond that.
using UnitId = InlineText<64>;
using ResponseText = InlineText<128>;

// For a unit "abc" the text starts { network: "Network A", unit: "abc", and ends with the
// runtime's next response id.
ResponseText Response(AdSdkRuntime& runtime, std::string_view unitId) {
    return ResponseText("{ network: \"", SimulatedNetworkA::kName, "\", unit: \"", unitId,
                        "\", response: ", runtime.NextResponseId(), " }");
}

// What every simulated full-screen ad of this network shares.
template <class Base>
class SimFullScreen : public Base, public std::enable_shared_from_this<SimFullScreen<Base>> {
public:
    SimFullScreen(std::shared_ptr<SimulatedNetworkA::Shared> shared, AdKindConfig kind, ResponseText response,
                  bool rewarded)
        : shared_(std::move(shared)), kind_(kind), response_(std::move(response)), rewarded_(rewarded) {}

    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    // Only bars a later show. An overlay already up holds its own reference to the ad, so its
    // click, reward and close still get through.
    void Destroy() override { destroyed_ = true; }
    std::string_view GetResponseInfo() const override { return response_; }

    void ShowWith(EventHandler<> onReward) {
        AdSdkRuntime& runtime = *shared_->runtime;
        auto self = this->shared_from_this();
        if (!CanShowAd()) return Fail(kErrorNotReady, "The ad has already been shown or was destroyed.");
        // Set before the two checks below, so a show that fails on either of them still uses the
        // ad up. With another ad on screen the first Show reports 11, and a second Show of the
        // same ad reports 10.
        shown_ = true;
        if (AdOverlay::AnyOnScreen()) return Fail(kErrorAlreadyShowing, "Another full-screen ad is on screen.");
        if (runtime.Chance(kind_.failToOpen)) return Fail(kErrorOpenFailed, "The ad's content could not be opened.");
        // Kept only once the show can no longer fail; a failed show drops the handler with its
        // argument.
        onReward_ = std::move(onReward);
        FullScreenShow show;
        show.network = SimulatedNetworkA::kName;
        show.creative = &runtime.NextCreative();
        show.videoSeconds = kind_.videoSeconds;
        show.closeAfter = kind_.closeAfter;
        // The three callbacks hold the ad by a strong reference, so it lives as long as the
        // overlay keeps them, even if the game lets go of it.
        show.onClicked = [self, creative = show.creative] {
            self->RaiseEvent([](FullScreenEvents& e) { if (e.OnAdClicked) e.OnAdClicked(); });
            self->shared_->runtime->OpenStore(*creative);
        };
        // The reward hangs on the video's end, not on the close, so it is raised while the close
        // is still to come. Interstitial and app open ads pass an empty handler and raise nothing
        // here.
        show.onVideoEnded = [self] {
            if (self->onReward_) self->shared_->Raise(self->onReward_);
        };
        // The overlay's flag is ignored: the closed event is raised whatever it says.
        show.onClosed = [self](bool) {
            self->RaiseEvent([](FullScreenEvents& e) { if (e.OnAdFullScreenContentClosed) e.OnAdFullScreenContentClosed(); });
        };
        AdOverlay::Show(std::move(show));
        const AdValue paid{runtime.PriceMicros(), kCurrency};
        RaiseEvent([](FullScreenEvents& e) { if (e.OnAdFullScreenContentOpened) e.OnAdFullScreenContentOpened(); });
        RaiseEvent([](FullScreenEvents& e) { if (e.OnAdImpressionRecorded) e.OnAdImpressionRecorded(); });
        RaiseEvent([paid](FullScreenEvents& e) { if (e.OnAdPaid) e.OnAdPaid(paid); });
    }

private:
    // Show returns nothing, so a refusal reaches the game through the failed event alone, queued
    // like the others.
    void Fail(int code, std::string_view message) {
        const AdError error{code, message};
        RaiseEvent([error](FullScreenEvents& e) { if (e.OnAdFullScreenContentFailed) e.OnAdFullScreenContentFailed(error); });
    }
    // The handler is read when the event is raised, so the one set last is the one called.
    template <class Call>
    void RaiseEvent(Call call) {
        // A strong reference, unlike the banner's: the event still arrives if the game drops the
        // ad in the meantime.
        auto self = this->shared_from_this();
        shared_->Raise([self, call] { call(static_cast<FullScreenEvents&>(*self)); });
    }

    std::shared_ptr<SimulatedNetworkA::Shared> shared_;
    AdKindConfig kind_;
    ResponseText response_;
    EventHandler<> onReward_;  // the show's, once shown
    bool rewarded_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class SimInterstitial : public SimFullScreen<InterstitialAd> {
public:
    using SimFullScreen::SimFullScreen;
    void Show() override { ShowWith(nullptr); }
};
class SimAppOpen : public SimFullScreen<AppOpenAd> {
public:
    using SimFullScreen::SimFullScreen;
    void Show() override { ShowWith(nullptr); }
};
class SimRewarded : public SimFullScreen<RewardedAd> {
public:
    using SimFullScreen::SimFullScreen;
    void Show(EventHandler<> onUserEarnedReward) override { ShowWith(std::move(onUserEarnedReward)); }
};

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::shared_ptr<SimulatedNetworkA::Shared> shared, std::string_view unitId)
        : shared_(std::move(shared)), unitId_(unitId) {}
    ~SimBanner() override {
        // The strip is a scene object and does not go away with this view by itself.
        if (strip_) strip_->Remove();
    }

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        AdSdkRuntime& runtime = *shared_->runtime;
        const AdKindConfig& kind = runtime.Config().networkA.banner;
        // Chance comes first, so the draw is made whether or not the SDK is initialised. The state
        // is read now, not when the answer is due: a banner asked for before initialisation
        // completes gets the no-fill error.
        const bool fill = runtime.Chance(kind.fillRate) && shared_->initialized;
        const double latency = runtime.Jitter(kind.loadLatency);
        const AdCreative* creative = &runtime.NextCreative();
        const AdValue paid{runtime.PriceMicros(), kCurrency};
        // Weak, so a pending load does not keep a dropped view alive; its answer then goes
        // nowhere.
        std::weak_ptr<SimBanner> weak = weak_from_this();
        // The runtime outlives its worker's work.
        runtime.Runner().Submit(latency, [weak, runtime = &runtime, fill, creative, paid] {
            // The view is a widget: it changes on the main loop whatever the events' switch says.
            runtime->MainLoop().Post([weak, fill, creative, paid] {
                auto self = weak.lock();
                if (self) self->Loaded(fill, *creative, paid);
            });
        });
    }
    void Show() override {
        // Before the first load this only records the wish; Loaded reads hidden_ when it sets the
        // strip's visibility.
        hidden_ = false;
        if (strip_ && loaded_) strip_->SetVisible(true);
    }
    void Hide() override {
        hidden_ = true;
        if (strip_) strip_->SetVisible(false);
    }
    void Destroy() override {
        destroyed_ = true;
        if (strip_) strip_->Remove();
        // Events already queued are dropped as well, since Raise looks at destroyed_ again when
        // they run.
        strip_ = Ref<AdBanner>();
    }
    std::string_view GetResponseInfo() const override { return response_; }

private:
    void Loaded(bool fill, const AdCreative& creative, const AdValue& paid) {
        // The view may have been destroyed while the load was under way.
        if (destroyed_) return;
        // A failed reload leaves the strip alone, so a banner from an earlier load stays as it
        // was.
        if (!fill) {
            const AdError error{kErrorNoFill, "No fill: the network had no banner for this request."};
            Raise([error](BannerView& b) { if (b.OnBannerAdLoadFailed) b.OnBannerAdLoadFailed(error); });
            return;
        }
        response_ = Response(*shared_->runtime, unitId_);
        loaded_ = true;
        // Built for the first filled load and reused: later loads only change its creative.
        if (!strip_) {
            std::weak_ptr<SimBanner> weak = weak_from_this();
            // The strip keeps this callback and the view removes the strip in its destructor; a
            // strong reference here could keep the view from ever reaching it.
            strip_ = &AdBanner::Create(SimulatedNetworkA::kName, [weak] {
                if (auto self = weak.lock()) self->Clicked();
            });
        }
        strip_->SetCreative(creative);
        creative_ = &creative;
        strip_->SetVisible(!hidden_);
        Raise([](BannerView& b) { if (b.OnBannerAdLoaded) b.OnBannerAdLoaded(); });
        // A banner that loads while hidden is not seen, so it raises the loaded event without an
        // impression or a payment.
        if (!hidden_) {
            Raise([](BannerView& b) { if (b.OnAdImpressionRecorded) b.OnAdImpressionRecorded(); });
            Raise([paid](BannerView& b) { if (b.OnAdPaid) b.OnAdPaid(paid); });
        }
    }
    void Clicked() {
        Raise([](BannerView& b) { if (b.OnAdClicked) b.OnAdClicked(); });
        if (creative_) shared_->runtime->OpenStore(*creative_);
    }
    template <class Call>
    void Raise(Call call) {
        std::weak_ptr<SimBanner> weak = weak_from_this();
        shared_->Raise([weak, call] {
            // Checked when the event runs, not when it is queued, so a view dropped or destroyed
            // in between raises nothing more.
            auto self = weak.lock();
            if (self && !self->destroyed_) call(static_cast<BannerView&>(*self));
        });
    }

    std::shared_ptr<SimulatedNetworkA::Shared> shared_;
    UnitId unitId_;
    ResponseText response_;
    const AdCreative* creative_ = nullptr;  // the runtime's, shown now
    Ref<AdBanner> strip_;  // a scene object kept across loads; gone through Remove (or with the engine)
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// A load in flight, shared by the steps of its answer.
template <class Ad>
struct LoadRequest {
    // The completion stays in this one object, and each step's task carries just a shared pointer
    // to it.
    std::shared_ptr<SimulatedNetworkA::Shared> shared;
    AdKindConfig kind;
    UnitId unitId;
    LoadCompletion<Ad> done;
    bool fill;
};

}  // namespace

// Both branches queue the event. The switch is read for each event, so a change applies to those
// raised after it. After the SDK object's destruction, load answers are dropped here too, and
// their completions are not called.
void SimulatedNetworkA::Shared::Raise(MainLoopQueue::Task event) {
    if (!alive) return;
    if (raiseOnMainLoop) {
        runtime->MainLoop().Post(std::move(event));
    } else {
        runtime->Runner().Submit(0, std::move(event));
    }
}

SimulatedNetworkA::SimulatedNetworkA(AdSdkRuntime& runtime) : shared_(MakeShared<Shared>()) {
    shared_->runtime = &runtime;
}

// Only the flag changes: Shared itself lives on while an ad, a view or a queued task holds it. Its
// runtime pointer is a plain one, so the runtime must outlive them.
SimulatedNetworkA::~SimulatedNetworkA() { shared_->alive = false; }

void SimulatedNetworkA::SetRaiseAdEventsOnMainLoop(bool value) { shared_->raiseOnMainLoop = value; }

void SimulatedNetworkA::Initialize(EventHandler<> done) {
    AdSdkRuntime& runtime = *shared_->runtime;
    AdBanner::Prepare(kName, runtime.Config().creatives);
    const NetworkConfig& config = runtime.Config().networkA;
    const bool fails = config.initFails;
    auto shared = shared_;
    auto call = MakeShared<EventHandler<>>(std::move(done));
    runtime.Runner().Submit(runtime.Jitter(config.initLatency), [shared, fails, call] {
        // A failed start still completes; the loads then fail.
        shared->initialized = !fails;
        if (*call) shared->Raise(*call);
    });
}

void SimulatedNetworkA::SetRequestConfiguration(RequestConfiguration configuration) {
    configuration_ = std::move(configuration);
}

template <class Ad, class Sim>
void SimulatedNetworkA::Load(const AdKindConfig& kind, const std::string& unitId, LoadCompletion<Ad> done) {
    AdSdkRuntime& runtime = *shared_->runtime;
    // Drawn on the caller's thread, since the runtime's draws belong to the main loop; the runner
    // only gets the results.
    const bool fill = runtime.Chance(kind.fillRate);
    const double latency = runtime.Jitter(kind.loadLatency);
    auto request = MakeShared<LoadRequest<Ad>>(LoadRequest<Ad>{shared_, kind, UnitId(unitId), std::move(done), fill});
    runtime.Runner().Submit(latency, [request] {
        const auto& shared = request->shared;
        if (!request->done) return;
        // Read after the latency, and before the fill. If initialisation ends at 1.0 s, a load
        // called at 0.5 s with a latency of 1.0 s answers at 1.5 s and can still succeed; had
        // initialisation failed, it would report that error even with a fill drawn.
        if (!shared->initialized) {
            const AdError error{kErrorInitFailed, "The SDK is not initialized."};
            shared->Raise([request, error] { request->done(nullptr, error); });
        } else if (!request->fill) {
            const AdError error{kErrorNoFill, "No fill: the network had no ad for this request."};
            shared->Raise([request, error] { request->done(nullptr, error); });
        } else {
            // The response text is numbered on the main loop, where the runtime's draws live.
            shared->runtime->MainLoop().Post([request] {
                const auto& shared = request->shared;
                std::shared_ptr<Ad> ad = MakeShared<Sim>(shared, request->kind, Response(*shared->runtime, request->unitId),
                                                         std::is_same_v<Sim, SimRewarded>);
                // Goes through Raise again although this already runs on the main loop, so that
                // the switch also decides where a successful answer arrives.
                shared->Raise([request, ad] { request->done(ad, std::nullopt); });
            });
        }
    });
}

void SimulatedNetworkA::LoadInterstitial(const std::string& unitId, const AdRequest&, LoadCompletion<InterstitialAd> done) {
    Load<InterstitialAd, SimInterstitial>(shared_->runtime->Config().networkA.interstitial, unitId, std::move(done));
}

void SimulatedNetworkA::LoadRewarded(const std::string& unitId, const AdRequest&, LoadCompletion<RewardedAd> done) {
    Load<RewardedAd, SimRewarded>(shared_->runtime->Config().networkA.rewarded, unitId, std::move(done));
}

// App open ads have no settings of their own here: fill, latency, video and close times come from
// the interstitial's.
void SimulatedNetworkA::LoadAppOpen(const std::string& unitId, const AdRequest&, LoadCompletion<AppOpenAd> done) {
    Load<AppOpenAd, SimAppOpen>(shared_->runtime->Config().networkA.interstitial, unitId, std::move(done));
}

// The view shows nothing until LoadAd is called and answered. The caller must keep the pointer,
// because a pending load holds the view weakly.
std::shared_ptr<BannerView> SimulatedNetworkA::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    return MakeShared<SimBanner>(shared_, unitId);
}

// Goes to the main loop whatever the events' switch says; once the SDK object is gone the action
// is dropped.
void SimulatedNetworkA::RunOnMainLoop(EventHandler<> action) {
    if (shared_->alive) shared_->runtime->MainLoop().Post(std::move(action));
}

}  // namespace pawpath

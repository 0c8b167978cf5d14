// Whatever the SDKs do, every interstitial request ends with exactly one CloseInterAds and every
// rewarded request that returned true with exactly one OnRewardvideoCallback; the music is back
// to full once no ad is up; no handler of a dead screen runs. Random sequences drive the real
// adapters over the simulated SDKs (fills and no fills, latencies, failures to open, network B's
// failed shows, closes and skips, clicks, the app going to the background and back, requests while
// an ad is up, scene loads), each with a behaviour file drawn at random.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "ads/AdMediator.h"
#include "ads/AdmobManager.h"
#include "ads/KestrelManager.h"
#include "core/SoundManager.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/SimulatedNetworkA.h"
#include "platform/adsdk/SimulatedNetworkB.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

namespace pawpath::test {
namespace {

// A screen of the scene: it waits on both events and dies with its scene.
struct WaitingScreen : Component {
    static inline int deadCalls = 0;
    void Awake() override {
        AdMediator::CloseInterAds.Add(this, &WaitingScreen::OnClose);
        AdMediator::OnRewardvideoCallback.Add(this, &WaitingScreen::OnReward);
    }
    void OnClose() {
        if (!IsAlive()) ++deadCalls;
    }
    void OnReward(bool) {
        if (!IsAlive()) ++deadCalls;
    }
};

// What the sequences went through, so a run that never put an ad up cannot pass unnoticed.
struct Coverage {
    long requests = 0;
    long shown = 0;       // requests that put an ad on screen
    long rewarded = 0;    // rewarded requests a network took
    long closedByControl = 0;
    long scenes = 0;
};

// Counts every raise, whichever screen is up.
struct Tally : Object {
    int closes = 0;
    int rewards = 0;
    void OnClose() { ++closes; }
    void OnReward(bool) { ++rewards; }
};

class Sequence {
public:
    Sequence(std::uint64_t seed, Coverage& coverage) : random_(seed), coverage_(&coverage) {}

    // One random sequence; an empty string when every rule held, else what broke.
    std::string Run() {
        runtime_ = std::make_unique<AdSdkRuntime>(RandomConfig(), random_(), std::make_unique<MainLoopTaskRunner>());
        networkA_ = std::make_unique<SimulatedNetworkA>(*runtime_);
        networkB_ = std::make_unique<SimulatedNetworkB>(*runtime_);
        mediator_ = std::make_unique<AdMediator>();
        mediator_->TimeCallAdsEnding = 0;
        mediator_->TimeCallAdsTitle = 0;
        const AdsType types[] = {AdsType::KestrelAds, AdsType::Admob, AdsType::AppLovin, AdsType::Fan};
        mediator_->EndingAdsType = types[Draw(4)];
        mediator_->TitleAdsType = types[Draw(4)];
        mediator_->RewardAdsType = types[Draw(4)];
        AdMediator::CloseInterAds.Add(&tally_, &Tally::OnClose);
        AdMediator::OnRewardvideoCallback.Add(&tally_, &Tally::OnReward);

        GameObject& host = GameObject::Create("Ads");
        GameObject::DontDestroyOnLoad(host);
        AdmobManager& admob = host.AddComponent<AdmobManager>(*networkA_, *mediator_);
        admob.InitWithIds("app", "inter", "banner", "reward");
        KestrelManager& kestrel = host.AddComponent<KestrelManager>(*networkB_, *mediator_);
        kestrel.InitWithId(Draw(10) == 0 ? "" : "7305");  // an empty game id fails to start
        mediator_->InstallNetworks(&admob, &kestrel);

        std::string broken;
        Frames(Draw(40));  // the SDKs start and load for a while, or not at all
        const int steps = 6 + Draw(15);
        for (int i = 0; i < steps && broken.empty(); ++i) {
            Step();
            broken = Check(false);
        }
        if (broken.empty()) {
            Settle();
            broken = Check(true);
        }
        GameObject::DestroyImmediate(&host);
        for (AdOverlay* o : FindObjectsOfType<AdOverlay>(true)) GameObject::DestroyImmediate(&o->GetGameObject());
        AdMediator::CloseInterAds.Remove(&tally_, &Tally::OnClose);
        AdMediator::OnRewardvideoCallback.Remove(&tally_, &Tally::OnReward);
        networkA_.reset();
        networkB_.reset();
        runtime_.reset();
        for (AdBanner* b : FindObjectsOfType<AdBanner>(true)) GameObject::DestroyImmediate(&b->GetGameObject());
        return broken;
    }

private:
    int Draw(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    double Pick(std::initializer_list<double> values) { return values.begin()[Draw(static_cast<int>(values.size()))]; }

    AdsConfig RandomConfig() {
        AdsConfig c = AdsConfig::Defaults();
        for (NetworkConfig* n : {&c.networkA, &c.networkB}) {
            n->initLatency = Pick({0, 0.2, 1});
            n->initFails = Draw(8) == 0;
            for (AdKindConfig* k : {&n->interstitial, &n->rewarded, &n->banner}) {
                k->fillRate = Pick({0, 0.5, 1, 1});
                k->loadLatency = Pick({0, 0.1, 0.5, 2});
                k->failToOpen = Pick({0, 0, 0.5, 1});
                k->videoSeconds = Pick({0.5, 1, 3});
                k->closeAfter = k->videoSeconds * Pick({0, 0.5, 1});
            }
        }
        return c;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now_ += 0.1;
            runtime_->Pump(now_);
            Engine::Current().Step(0.1f);
            mediator_->MainLoop().Drain();
        }
    }

    void Step() {
        switch (Draw(9)) {
            case 0:
            case 1:
                ++interstitials_;
                ++coverage_->requests;
                coverage_->shown += (Draw(2) == 0 ? mediator_->ShowEndingAds() : mediator_->ShowTitleAds()) ? 1 : 0;
                break;
            case 2:
                ++coverage_->requests;
                if (mediator_->ShowRewardVideoAds()) ++rewarded_, ++coverage_->rewarded;
                break;
            case 3: Frames(1 + Draw(30)); break;
            case 4:
                if (AdOverlay* ad = AdOverlay::Top(); ad && ad->CloseControl()) {
                    ad->CloseControl()->Click();
                    ++coverage_->closedByControl;
                }
                Frames(1);
                break;
            case 5:
                if (AdOverlay* ad = AdOverlay::Top()) ad->Click();
                break;
            case 6:
                Engine::Current().SetApplicationPaused(true);
                Frames(Draw(3));
                Engine::Current().SetApplicationPaused(false);
                break;
            case 7:
                SceneManager::LoadScene("Screen");
                ++coverage_->scenes;
                Frames(1);
                break;
            default: Frames(1); break;
        }
    }

    // Closes what comes up until every request has had its answer (or a long time has passed).
    void Settle() {
        for (int i = 0; i < 4000; ++i) {
            const bool answered = tally_.closes == interstitials_ && tally_.rewards == rewarded_;
            AdOverlay* ad = AdOverlay::Top();
            if (answered && !ad) break;
            if (ad && ad->CloseControl()) {
                ad->CloseControl()->Click();
                ++coverage_->closedByControl;
            }
            Frames(1);
        }
        Frames(2);  // the adapters' follow-ups run at the next frame
    }

    std::string Check(bool settled) {
        if (tally_.closes > interstitials_)
            return "CloseInterAds raised " + std::to_string(tally_.closes) + " times for " +
                   std::to_string(interstitials_) + " requests";
        if (tally_.rewards > rewarded_)
            return "OnRewardvideoCallback raised " + std::to_string(tally_.rewards) + " times for " +
                   std::to_string(rewarded_) + " accepted requests";
        if (WaitingScreen::deadCalls > 0) return "a dead screen's handler ran";
        if (!settled) return {};
        if (tally_.closes != interstitials_)
            return std::to_string(interstitials_ - tally_.closes) + " interstitial requests never ended";
        if (tally_.rewards != rewarded_) return std::to_string(rewarded_ - tally_.rewards) + " rewarded requests never ended";
        if (AdOverlay::AnyOnScreen()) return "an ad stayed on screen";
        if (const float v = SoundManager::Instance()->musicSource->Volume(); v != 1)
            return "music volume " + std::to_string(v) + " after the ads";
        return {};
    }

    std::mt19937_64 random_;
    Coverage* coverage_;
    std::unique_ptr<AdSdkRuntime> runtime_;
    std::unique_ptr<SimulatedNetworkA> networkA_;
    std::unique_ptr<SimulatedNetworkB> networkB_;
    std::unique_ptr<AdMediator> mediator_;
    Tally tally_;
    double now_ = 0;
    int interstitials_ = 0;
    int rewarded_ = 0;
};

int SequenceCount() {
    // PAWPATH_AD_SEQUENCES sets the count for a quick look or a long soak. The sanitizer build,
    // ten times slower, runs a tenth of them by default so the whole suite keeps its time.
    if (const char* n = std::getenv("PAWPATH_AD_SEQUENCES")) return std::max(1, std::atoi(n));
    return PAWPATH_AD_SEQUENCES_DEFAULT;
}

TEST(AdsProperty, EveryRequestEndsOnceWhateverTheSdksDo) {
    Log::SetEchoToStderr(false);
    Log::Capture quiet;  // the SDKs' and adapters' lines are not the point here
    Engine engine;
    SceneManager::Register("Screen", [] { GameObject::Create("Screen").AddComponent<WaitingScreen>(); });
    SceneManager::LoadScene("Screen");
    engine.Step(0.1f);
    SoundManager::Instance();
    const int count = SequenceCount();
    Coverage coverage;
    for (int seed = 1; seed <= count; ++seed) {
        const std::string broken = Sequence(static_cast<std::uint64_t>(seed), coverage).Run();
        ASSERT_EQ(broken, "") << "sequence " << seed;
        if (seed % 1000 == 0) quiet.Clear();
    }
    // Most sequences put ads up and end them in every way; a few requests per sequence on average.
    std::printf("%d sequences: %ld requests, %ld interstitials shown, %ld videos taken, %ld closed by hand, %ld scene loads\n",
                count, coverage.requests, coverage.shown, coverage.rewarded, coverage.closedByControl, coverage.scenes);
    EXPECT_GT(coverage.shown, count / 10);
    EXPECT_GT(coverage.rewarded, count / 10);
    EXPECT_GT(coverage.closedByControl, count / 20);
    AdMediator::CloseInterAds.Clear();
    AdMediator::OnRewardvideoCallback.Clear();
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace pawpath::test

// The mediator as the run's object: start-up before the first scene, the consent step, the
// services, and screens that subscribe and then die with their scene.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "FakeAds.h"
#include "ads/AdsvertMachine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A consent gate that ends when the test says so.
struct FakeGate : Component, IConsentGate {
    // Keeps the callback instead of calling it, so consent stays pending until a test calls done.
    void CheckConsentForm(std::function<void(bool)> callback) override { done = std::move(callback); }
    std::function<void(bool)> done;
};

// A network adapter living on the mediator's object, as the real ones do.
struct FakeAdapter : Component {
    FakeAdapter(std::string name, std::vector<std::string>& calls) : network(std::move(name), calls) {}
    FakeAdNetwork network;
    // The settings the factory received, kept so a test can check which ids reached the adapter.
    AdsSettings startedWith;
};

// Remembers the fetches asked of it; answers at once with `answer` when the test gave one, and
// never otherwise.
struct RecordingFetcher : IHttpFetcher {
    RecordingFetcher(std::vector<std::string>& urls, std::optional<std::string>& answer)
        : urls(&urls), answer(&answer) {}
    void Get(const HttpRequest& request, std::function<void(HttpResult)> done) override {
        urls->push_back(request.url);
        if (!*answer) return;
        HttpResult result;
        result.kind = HttpResult::Kind::Response;
        result.status = 200;
        result.body = **answer;
        done(std::move(result));
    }
    void CancelAll() override {}
    std::vector<std::string>* urls;
    std::optional<std::string>* answer;
};

struct FakeServices : IAdServices {
    explicit FakeServices(DependencyStatus status) : status(std::move(status)) {}
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        // The join makes the answer complete before this returns, though it comes from another
        // thread. It also keeps the captured reference to done valid for as long as the thread
        // uses it.
        std::thread([&] { done(status); }).join();  // answers on its own thread
    }
    IAnalytics& Analytics() override { return analytics; }
    RemoteConfig* Remote() override { return &remote; }

    DependencyStatus status;
    RecordingAnalytics analytics;
    std::vector<std::string> fetched;
    std::optional<std::string> answer;  // the remote settings' answer; none: the fetch never ends
    RemoteConfig remote{{"http://127.0.0.1:9/remote_config.json"}, std::make_unique<RecordingFetcher>(fetched, answer)};
};

// A screen of a scene that waits for the ads; it counts its calls by the scene it was made in.
struct WaitingScreen : Component {
    // Static, because the counts are read after the screens themselves have died with their scene.
    static inline std::vector<int> closes;
    static inline std::vector<int> rewards;
    int id = -1;

    void Awake() override {
        // The index is taken before the lists grow: the first screen gets 0, the second 1. Both
        // lists grow together, so one id serves for both.
        id = static_cast<int>(closes.size());
        closes.push_back(0);
        rewards.push_back(0);
        AdsvertMachine::CloseInterAds.Add(this, &WaitingScreen::OnClose);
        AdsvertMachine::OnRewardvideoCallback.Add(this, &WaitingScreen::OnReward);
    }
    void OnClose() { ++closes.at(id); }
    void OnReward(bool) { ++rewards.at(id); }
};

class AdsvertMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static lists would otherwise carry screens over from an earlier test and shift the ids.
        WaitingScreen::closes.clear();
        WaitingScreen::rewards.clear();
        SceneManager::Register("Menu", [] {});
        SceneManager::Register("Board", [] { GameObject::Create("Ending").AddComponent<WaitingScreen>(); });
    }
    void TearDown() override {
        // The events are static as well and outlast a test, so handlers still subscribed are
        // removed here, while the fixture's engine still exists.
        AdsvertMachine::CloseInterAds.Clear();
        AdsvertMachine::OnRewardvideoCallback.Clear();
    }
    // Plugins with a gate, two adapters and services. The services pointer is set right away, but
    // gate, admob and kestrel stay null until the mediator calls their factories, which lets a
    // test see when that happens.
    AdsPlugins FullPlugins(DependencyStatus status) {
        AdsPlugins plugins;
        plugins.consentGate = [this](GameObject& host) { return gate = &host.AddComponent<FakeGate>(); };
        plugins.admob = AdapterFactory(admob, "A");
        plugins.kestrel = AdapterFactory(kestrel, "B");
        auto owned = std::make_unique<FakeServices>(std::move(status));
        // The raw pointer is taken before ownership moves into the plugins.
        services = owned.get();
        plugins.services = std::move(owned);
        return plugins;
    }
    // made refers to a fixture member and is captured by reference, so the pointer is filled in
    // when the factory runs, not when it is built.
    AdsPlugins::NetworkFactory AdapterFactory(FakeAdapter*& made, const char* name) {
        return [this, &made, name](GameObject& host, IAdReports& reports, const AdsSettings& ids) -> IAdNetwork* {
            made = &host.AddComponent<FakeAdapter>(name, calls);
            made->startedWith = ids;
            made->network.Connect(reports);
            // The mediator gets the network inside the component, so it is valid only as long as
            // the host object keeps that component.
            return &made->network;
        };
    }
    void Frame() { engine.Step(1.0f / 60); }

    // Declared before the engine, so it is built first and destroyed last.
    FakeClock clock{1'700'000'000.0};
    Engine engine;
    Log::Capture log;
    std::vector<std::string> calls;
    FakeGate* gate = nullptr;
    FakeAdapter* admob = nullptr;
    FakeAdapter* kestrel = nullptr;
    FakeServices* services = nullptr;
};

TEST_F(AdsvertMachineTest, MadeBeforeTheFirstSceneItLastsTheRunAndWaitsForConsent) {
    AdsvertMachine& ads = AdsvertMachine::CreateSelf();
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(log.Contains("Initialing AdsvertMachine "));
    SceneManager::LoadScene("Board");
    Frame();
    SceneManager::LoadScene("Menu");
    Frame();

    ASSERT_EQ(AdsvertMachine::Instance(), &ads);
    EXPECT_EQ(ads.GetGameObject().Name(), "AdsvertMachine");
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: AdsvertMachine"));
    // A second call returns the existing object instead of making another.
    EXPECT_EQ(&AdsvertMachine::CreateSelf(), &ads);
    EXPECT_EQ(CountObjectsOfType<AdsvertMachine>(), 1);

    // Consent pending: no network, so every request ends at once.
    clock.Advance(1000);
    int closes = 0;
    struct Counter : Object {
        int* n;
        void On() { ++*n; }
    } counter;
    counter.n = &closes;
    AdsvertMachine::CloseInterAds.Add(&counter, &Counter::On);
    // A refused request still raises CloseInterAds, and does so before the call returns, so a
    // screen waiting on it can carry on.
    EXPECT_FALSE(ads.ShowTitleAds());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ads.IsRewardVideoAvaiable());
    EXPECT_FALSE(ads.ShowRewardVideoAds());
    EXPECT_EQ(ads.AdmobManager(), nullptr);
    EXPECT_EQ(ads.KestrelManager(), nullptr);
    // This line is the first thing logged when the consent step ends, as the next test shows, so
    // its absence means that step is still open.
    EXPECT_FALSE(log.Contains("QV_umpcallback"));
}

TEST_F(AdsvertMachineTest, TheEndOfTheConsentStepStartsTheAdaptersAndTheServices) {
    // Creation builds the gate but not the adapters: gate is set at once, while AdmobManager stays
    // null until the callback.
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(FullPlugins({true, "Available"}));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetGameObject().Name(), "AdsvertMachine");
    EXPECT_EQ(ads.AdmobManager(), nullptr);
    // Start-up has already logged, and the checks below count lines and index them from 0.
    log.Clear();

    gate->done(false);  // whatever the outcome, start-up goes on
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].text, "QV_umpcallback");
    EXPECT_EQ(log.Lines()[1].text, "QV-- Initialing Adsvertisement ");
    EXPECT_EQ(log.Lines()[2].text, "QV-- Init Adsmob ID pawpath-neta-reward-7304");
    EXPECT_EQ(log.Lines()[3].text, "QV-- Init Kestrel 7305");
    ASSERT_NE(admob, nullptr);
    ASSERT_NE(kestrel, nullptr);
    EXPECT_EQ(&admob->GetGameObject(), &ads.GetGameObject());
    EXPECT_EQ(ads.AdmobManager(), &admob->network);
    EXPECT_EQ(ads.KestrelManager(), &kestrel->network);
    EXPECT_EQ(admob->startedWith.AdmobInterId, "pawpath-neta-inter-7302");

    // The dependency check answered on its own thread; the answer is taken on the next frame.
    EXPECT_FALSE(ads.isFirebaseInitialized);
    // Sent before the services are ready, so it is lost: the list below holds one Title_Play, from
    // the second call, not two.
    ads.LogEvent("Title_Play");
    Frame();
    EXPECT_TRUE(ads.isFirebaseInitialized);
    // One fetch, asked for once the check has succeeded. Its answer never comes, and analytics
    // collect without waiting for it.
    EXPECT_THAT(services->fetched, ElementsAre("http://127.0.0.1:9/remote_config.json"));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(services->analytics.collecting);
    ads.LogEvent("Title_Play");
    EXPECT_THAT(services->analytics.events, ElementsAre("Title_Play"));

    // Set on the second adapter alone, which shows the mediator's answer comes from the networks
    // the factories returned.
    kestrel->network.reward = AdState::Fill;
    EXPECT_TRUE(ads.IsRewardVideoAvaiable());
}

// The status text ends up in the error line and neither remote config nor analytics starts, while
// the adapters, started by the consent callback, still serve a video.
TEST_F(AdsvertMachineTest, AFailedDependencyCheckKeepsAnalyticsOffButAdsWork) {
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(FullPlugins({false, "Missing"}));
    gate->done(true);
    Frame();
    EXPECT_TRUE(log.ContainsError("Could not resolve all Firebase dependencies: Missing"));
    EXPECT_FALSE(ads.isFirebaseInitialized);
    EXPECT_THAT(services->fetched, IsEmpty());
    EXPECT_FALSE(log.Contains("Fetching data..."));
    ads.LogEvent("Title_Play");
    EXPECT_THAT(services->analytics.events, IsEmpty());
    admob->network.reward = AdState::Fill;
    EXPECT_TRUE(ads.ShowRewardVideoAds());
}

// The remote settings' answer writes the one line that lists the networks' ids; the third
// network's key is not among them.
TEST_F(AdsvertMachineTest, TheThirdNetworksKeyIsNeverLogged) {
    AdsPlugins plugins = FullPlugins({true, "Available"});
    plugins.settings.ApplovinId = std::string(86, 'k');
    services->answer = R"({"title_ads_type": 1})";
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(std::move(plugins));
    gate->done(true);
    Frame();  // the dependency check's answer starts the fetch, which answers at once
    EXPECT_EQ(ads.Settings.ApplovinId, std::string(86, 'k'));
    ASSERT_EQ(ads.TitleAdsType, AdsvertMachine::AdsType::KestrelAds) << "the remote answer was applied";
    const auto& lines = log.Lines();
    const auto ids = std::find_if(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.text.starts_with("QV_Remoteconfig Parameters:");
    });
    ASSERT_NE(ids, lines.end()) << "the line that lists the ids was written";
    EXPECT_NE(ids->text.find("Kestrel Id 7305"), std::string::npos) << ids->text;
    for (const LogLine& line : lines) EXPECT_EQ(line.text.find("kkkkkkkk"), std::string::npos) << line.text;
}

// Screens subscribe and never unsubscribe here: the engine's liveness rule alone must keep the
// handlers of a reloaded scene from being called.
TEST_F(AdsvertMachineTest, HandlersOfAScreenGoneWithItsSceneAreNeverCalled) {
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(FullPlugins({true, "Available"}));
    gate->done(true);
    SceneManager::LoadScene("Board");
    Frame();
    admob->network.reward = AdState::Fill;
    // Screen 0 is up when the video is requested; the reload below destroys it and makes screen 1.
    ASSERT_TRUE(ads.ShowRewardVideoAds());  // the video plays while the scene reloads

    SceneManager::LoadScene("Board");
    Frame();
    // Two screens were made in all, and the counters of the first remain readable after its death.
    ASSERT_EQ(WaitingScreen::closes.size(), 2u);
    admob->network.FinishRewardVideo(true);
    EXPECT_FALSE(ads.ShowEndingAds());  // too soon: closes at once

    // The video's end and the refused interstitial each reached screen 1 once, and screen 0 got
    // neither, although it never unsubscribed.
    EXPECT_THAT(WaitingScreen::closes, ElementsAre(0, 1));
    EXPECT_THAT(WaitingScreen::rewards, ElementsAre(0, 1));
}

}  // namespace
}  // namespace pawpath::test

// The simulated SDKs as the game meets them: the behaviour file and its refusals, the worker and
// its hand-over, full-screen ads on screen with their close control, the banner strip, network
// B's skip, and the consent form with its stored answer.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <atomic>
#include <chrono>
#include <thread>

#include "ScriptedSdks.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/ConsentForm.h"
#include "platform/adsdk/SimulatedConsent.h"
#include "platform/adsdk/SimulatedNetworkA.h"
#include "platform/adsdk/SimulatedNetworkB.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// --- The behaviour file ---

TEST(AdsConfigFile, TheShippedFileIsSoundAndMakesAPleasantGame) {
    const AdsConfigLoad load = LoadAdsConfig(sdl::AssetsFolder() / "ads.json");
    // Stops here with the loader's own message, as the limits below mean nothing for a file that
    // was refused.
    ASSERT_TRUE(load.Ok()) << load.error;
    // These are limits on how the game feels, not on what the parser accepts: a fill rate of 0.5
    // is a valid file, but would fail here.
    EXPECT_GE(load.config.networkA.interstitial.fillRate, 0.8);
    EXPECT_LE(load.config.networkA.interstitial.loadLatency, 1.5);
    EXPECT_LE(load.config.networkA.rewarded.videoSeconds, 10);
    EXPECT_EQ(load.config.creatives.size(), 3u);
}

// One refused text and the start of its message. Only the start is compared, so an entry can stop
// before wording that comes from the JSON parser.
struct BadFile {
    const char* json;
    const char* error;  // after "ads.json: "
};

class AdsConfigRefusal : public ::testing::TestWithParam<BadFile> {};

TEST_P(AdsConfigRefusal, NamesTheFileAndTheField) {
    // The second argument is only the name to put in the message; the text comes from the first,
    // so no file is needed.
    const AdsConfigLoad load = ParseAdsConfig(GetParam().json, "ads.json");
    EXPECT_FALSE(load.Ok());
    EXPECT_THAT(load.error, StartsWith(std::string("ads.json: ") + GetParam().error));
}

// Some limits depend on a neighbouring field: closeAfter may not exceed the same ad's
// videoSeconds, so 5 with a 4 second video is reported as outside 0..4. Types are strict as well,
// so the number 1 is no substitute for true. Network B has no banner field, though network A does.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfigRefusal,
    ::testing::Values(BadFile{"{\"networkA\": ", "(document): parse error"}, BadFile{"[1, 2]", "(document): must be"},
                      BadFile{"{\"networkC\": {}}", "networkC: unknown field"},
                      BadFile{"{\"networkA\": {\"interstitial\": {\"fillRate\": 1.5}}}", "networkA.interstitial.fillRate: 1.5 is outside 0..1"},
                      BadFile{"{\"networkB\": {\"rewarded\": {\"loadLatency\": -1}}}", "networkB.rewarded.loadLatency: -1 is outside"},
                      BadFile{"{\"networkA\": {\"rewarded\": {\"videoSeconds\": 4, \"closeAfter\": 5}}}", "networkA.rewarded.closeAfter: 5 is outside 0..4"},
                      BadFile{"{\"networkA\": {\"initFails\": 1}}", "networkA.initFails: must be true or false"},
                      BadFile{"{\"networkB\": {\"banner\": {}}}", "networkB.banner: unknown field"},
                      BadFile{"{\"networkA\": {\"banner\": {\"fillRate\": \"high\"}}}", "networkA.banner.fillRate: must be a number"},
                      BadFile{"{\"creatives\": []}", "creatives: must be a non-empty list"},
                      BadFile{"{\"creatives\": [{\"picture\": \"Ads/A\", \"icon\": \"Ads/B\", \"title\": \"T\"}]}", "creatives[0].storeId: is missing"},
                      BadFile{"{\"consentLatency\": 100}", "consentLatency: outside 0..60"},
                      // Numbers no double holds, at the top and deep inside: refused, not thrown.
                      BadFile{"{\"consentLatency\": 1e400}", "(document): number overflow parsing '1e400'"},
                      BadFile{"{\"networkA\": {\"rewarded\": {\"fillRate\": -1e400}}}", "(document): number overflow"},
                      // A field's name is shown with its control characters escaped.
                      BadFile{"{\"\\u001b[2J\\u0007x\": 1}", "\\x1b[2J\\x07x: unknown field"}));

TEST(AdsConfigFile, OnlyARegularFileIsRead) {
    // A FIFO with no writer would hold the start for ever; a folder is no file.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pawpath-ads-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes running at the same time apart.
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "ads.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [file, error] : {std::pair{fifo, "(file): is not a regular file"},
                                      std::pair{dir, "(file): is a folder, not a file"}}) {
        const AdsConfigLoad load = LoadAdsConfig(file);
        EXPECT_FALSE(load.Ok());
        // Compared in full, unlike the parser cases: the path as given, then the reason.
        EXPECT_EQ(load.error, file.string() + ": " + error);
    }
    std::filesystem::remove_all(dir);
}

// --- The worker ---

TEST(ThreadTaskRunner, WorksOffTheMainThreadAfterItsLatencyInGameTimeAndAnswersByTheNextFrame) {
    ThreadTaskRunner runner;
    // Carries the answer back: the work runs on the worker, but what it posts here runs on
    // whichever thread calls Drain(), in this test the main one.
    MainLoopQueue mainLoop;
    // Written on the worker and read here, hence atomic. The answers list needs no such care, as
    // only the drained callback touches it.
    std::atomic<bool> offMain{false};
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> answers;
    runner.Submit(1.0, [&] {
        offMain = std::this_thread::get_id() != mainThread;
        mainLoop.Post([&] { answers.push_back(1); });
    });
    // Advance takes the present game time, not a step. At 0.9 the work due at 1.0 is still held
    // back, however much real time has passed.
    runner.Advance(0.9);
    mainLoop.Drain();
    EXPECT_TRUE(answers.empty()) << "not before its latency";
    runner.Advance(1.0);  // handed over
    // By the next frame, unless the machine leaves the worker no time; then at a later one.
    double now = 1.0;
    // The limit of 300 frames turns an answer that never comes into a failed expectation instead
    // of an endless loop.
    for (int frame = 0; frame < 300 && answers.empty(); ++frame) {
        runner.Advance(now += 1.0 / 60);
        mainLoop.Drain();
    }
    EXPECT_THAT(answers, ElementsAre(1));
    EXPECT_TRUE(offMain);
}

TEST(ThreadTaskRunner, StoppingWhileTheWorkerIsBusyDropsTheRestAndReturnsCleanly) {
    // The first piece of work holds the worker until well after Stop() has been asked for, so
    // however the threads are scheduled, the rest has not started when the stop comes.
    std::atomic<int> ran{0};
    // The worker sets started once it is inside the first piece of work; release lets that work
    // finish.
    std::atomic<bool> started{false}, release{false};
    // Declared outside the block so that it can be joined after the runner is gone.
    std::thread releaser;
    {
        ThreadTaskRunner runner;
        runner.Submit(0, [&] {
            started = true;
            // The deadline frees the worker even if release is never set, so a broken test fails
            // instead of hanging.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
        });
        // Due at once, but queued behind the work that holds the worker.
        for (int i = 0; i < 4; ++i) runner.Submit(0, [&] { ++ran; });
        // Never due, as game time stays at 0. Adding 100 instead of 1 would make a wrongly run
        // piece easy to recognise in the final count.
        runner.Submit(5, [&] { ran += 100; });
        runner.Advance(0);
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The release has to come from another thread, because this one is by then inside Stop().
        // The 200 ms delay gives Stop() time to be asked for while the work is still busy.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release = true;
        });
        runner.Stop();
        EXPECT_EQ(runner.Pending(), 0);
    }  // and the destructor after Stop
    // The thread writes to release, a local of this test, so it must end before the test returns.
    releaser.join();
    // Had the four queued pieces run too, the count would be 5; the late one would add another
    // 100.
    EXPECT_EQ(ran.load(), 1) << "the busy work finishes, the work not yet started is dropped";
}

// --- The SDKs on screen ---

class SimulatedSdkTest : public ::testing::Test {
protected:
    SimulatedSdkTest() { Log::SetEchoToStderr(false); }
    ~SimulatedSdkTest() override {
        // The link opener writes to opened, which is declared after runtime and so would be
        // destroyed before it. Resetting here ends the runtime while all the members still exist.
        runtime.reset();
        Log::SetEchoToStderr(true);
        // Reachability is shared by the whole process, and one consent test switches it offline;
        // this keeps that from reaching the next test.
        Reachability::Reset();
    }
    // Must be called before a test makes an SDK, since each SDK takes *runtime. The runtime gets
    // MainLoopTaskRunner instead of the threaded runner tested above, so tests advance it simply
    // by stepping the engine with Seconds().
    void Start(AdsConfig config) {
        runtime = std::make_unique<AdSdkRuntime>(std::move(config), 7, std::make_unique<MainLoopTaskRunner>());
        // Stands in for opening a store page: it notes the id and reports success.
        runtime->SetLinkOpener([this](const std::string& id) {
            opened.push_back(id);
            return true;
        });
        AdSdkPump::Create(*runtime);
    }
    // A predictable setting for both networks: every load fills after 0.5 s, no show fails to
    // open, a video lasts 4 s and the close control comes after 2 s. The waits in the tests below
    // are chosen around these numbers.
    static AdsConfig Always() {
        AdsConfig c = AdsConfig::Defaults();
        // The loops go over pointers so that the assignment changes c itself and not copies.
        for (NetworkConfig* n : {&c.networkA, &c.networkB})
            for (AdKindConfig* k : {&n->interstitial, &n->rewarded, &n->banner}) *k = {1, 0.5, 0, 4, 2};
        return c;
    }
    // Game time passes in frames of 0.05 s without real waiting; Seconds(0.1) is two frames,
    // enough for a click or a queued report to take effect.
    void Seconds(double s) {
        for (double t = 0; t < s; t += 0.05) engine.Step(0.05f);
    }

    Engine engine;
    ScopedSharedStore store;
    std::unique_ptr<AdSdkRuntime> runtime;
    std::vector<std::string> opened;
    Log::Capture log;
};

TEST_F(SimulatedSdkTest, AnInterstitialLoadsAfterItsLatencyShowsOverEverythingAndClosesOnItsControl) {
    Start(Always());
    SimulatedNetworkA sdk(*runtime);
    // The handlers below write to plain locals without a lock, so they must be raised on the main
    // loop.
    sdk.SetRaiseAdEventsOnMainLoop(true);
    bool ready = false;
    sdk.Initialize([&] { ready = true; });
    Seconds(1);
    ASSERT_TRUE(ready);
    std::shared_ptr<neta::InterstitialAd> ad;
    // The callback runs frames later, inside Seconds(), and hands over a shared pointer; keeping
    // it in ad is what keeps the loaded ad for the show.
    sdk.LoadInterstitial("unit", {}, [&](auto loaded, auto error) {
        EXPECT_FALSE(error);
        ad = loaded;
    });
    // 0.2 s is short of the 0.5 s load latency; the further second below takes it well past.
    Seconds(0.2);
    EXPECT_FALSE(ad) << "not before its latency";
    Seconds(1);
    ASSERT_TRUE(ad);
    EXPECT_THAT(ad->GetResponseInfo(), HasSubstr("unit"));
    // The handlers are attached before Show(), so that the opening and the impression are not
    // missed.
    std::vector<std::string> events;
    ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    ad->OnAdPaid = [&](neta::AdValue v) { events.push_back(std::string(v.currencyCode) + (v.valueMicros > 0 ? " paid" : " free")); };
    ad->OnAdClicked = [&] { events.push_back("clicked"); };
    ad->OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    // An ad is good for one show, and is used up as soon as Show() is called, not when it closes.
    EXPECT_FALSE(ad->CanShowAd());
    AdOverlay* overlay = AdOverlay::Top();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->NetworkName(), "Network A");
    EXPECT_FALSE(overlay->CloseControl()) << "the close control comes after a few seconds";
    // A click on the picture opens the advertised game but leaves the ad up, so the overlay can
    // still be used afterwards.
    overlay->Creative()->Click();
    // Just past the 2 s after which the control appears.
    Seconds(2.1);
    ASSERT_TRUE(overlay->CloseControl());
    // The last use of overlay: the close takes the ad off the screen, so the pointer must not be
    // followed after this.
    overlay->CloseControl()->Click();
    Seconds(0.1);
    EXPECT_FALSE(AdOverlay::AnyOnScreen());
    EXPECT_THAT(events, ElementsAre("opened", "impression", "USD paid", "clicked", "closed"));
    EXPECT_THAT(opened, ElementsAre("com.pawpath.mochimatch"));
}

TEST_F(SimulatedSdkTest, NoFillFailToOpenAndASecondAdOnScreenAreReportedAsErrors) {
    AdsConfig c = Always();
    // The two settings fail at different steps: a fill rate of 0 makes the load itself answer with
    // an error, while failToOpen lets the load succeed and breaks the show.
    c.networkA.interstitial.fillRate = 0;
    c.networkA.rewarded.failToOpen = 1;
    Start(c);
    SimulatedNetworkA sdk(*runtime);
    sdk.SetRaiseAdEventsOnMainLoop(true);
    sdk.Initialize(nullptr);
    Seconds(1);
    std::optional<neta::AdError> loadError;
    sdk.LoadInterstitial("unit", {}, [&](auto, auto error) { loadError = error; });
    std::shared_ptr<neta::RewardedAd> rewarded;
    sdk.LoadRewarded("unit", {}, [&](auto ad, auto) { rewarded = ad; });
    Seconds(1);
    ASSERT_TRUE(loadError);
    EXPECT_THAT(loadError->message, HasSubstr("No fill"));
    ASSERT_TRUE(rewarded);
    std::vector<std::string> failures;
    rewarded->OnAdFullScreenContentFailed = [&](neta::AdError e) { failures.emplace_back(e.message); };
    // No reward callback is passed; the failure arrives through the ad's own handler.
    rewarded->Show(nullptr);
    Seconds(0.1);
    EXPECT_FALSE(AdOverlay::AnyOnScreen());
    ASSERT_EQ(failures.size(), 1u);

    // Puts an ad on screen directly, without a network, to occupy the place the rewarded ad would
    // need.
    FullScreenShow other;
    AdOverlay::Show(other);
    rewarded->Show(nullptr);  // shown already, and another ad is up
    Seconds(0.1);
    // A refused show is reported through the same handler as a failed one, never silently dropped.
    // Both reasons hold here, so this does not tell which of them was applied.
    EXPECT_EQ(failures.size(), 2u);
}

TEST_F(SimulatedSdkTest, TheBannerShowsItselfOnceLoadedAlongTheBottomEdge) {
    Start(Always());
    SimulatedNetworkA sdk(*runtime);
    sdk.SetRaiseAdEventsOnMainLoop(true);
    sdk.Initialize(nullptr);
    Seconds(1);
    auto view = sdk.CreateBanner("banner", neta::AdSize::SmartBanner(), neta::AdPosition::Bottom);
    bool loaded = false;
    view->OnBannerAdLoaded = [&] { loaded = true; };
    view->LoadAd({});
    // Asking for the load puts nothing on screen yet; the strip comes with the fill.
    EXPECT_FALSE(FindObjectOfType<AdBanner>());
    Seconds(1);
    ASSERT_TRUE(loaded);
    // No Show() was called: a loaded banner appears by itself, so a screen that wants none has to
    // call Hide().
    AdBanner* strip = FindObjectOfType<AdBanner>();
    ASSERT_TRUE(strip);
    view->Hide();
    EXPECT_FALSE(FindObjectOfType<AdBanner>()) << "hidden";
    // Brings the strip back without a second LoadAd().
    view->Show();
    EXPECT_TRUE(FindObjectOfType<AdBanner>());
}

// The heights fit a density of width / 360. A width of 1080 gives 3, so 1920 is 640 density pixels
// high and gets 50 * 3 = 150, while 2340 is 780 high and gets 90 * 3 = 270. A width of 750 gives
// about 2.08, hence 104.
TEST(SmartBanner, IsFiftyOrNinetyDensityPixelsTallForThePhonesWeTry) {
    EXPECT_EQ(AdBanner::SmartBannerHeight(750, 1334), 104);
    EXPECT_EQ(AdBanner::SmartBannerHeight(1080, 1920), 150);
    EXPECT_EQ(AdBanner::SmartBannerHeight(1080, 2340), 270);
}

// Hears all three of network B's interfaces and writes every call into one list, so a test can
// check the order across initialisation, loads and shows.
struct Listener : Object, netb::IInitializationListener, netb::ILoadListener, netb::IShowListener {
    // The token expires with this object, which lets the SDK find out that a listener is gone
    // before calling it.
    std::weak_ptr<const bool> ListenerLife() const override { return LifeToken(); }
    void OnInitializationComplete() override { calls.push_back("init"); }
    void OnInitializationFailed(netb::InitializationError e, std::string_view) override {
        calls.push_back(std::string("init failed ") + netb::Name(e));
    }
    void OnAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, netb::LoadError e, std::string_view) override {
        calls.push_back("load failed " + p + " " + netb::Name(e));
    }
    void OnShowFailure(const std::string& p, netb::ShowError e, std::string_view) override {
        calls.push_back("show failed " + p + " " + netb::Name(e));
    }
    void OnShowStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { calls.push_back("click " + p); }
    void OnShowComplete(const std::string& p, netb::ShowCompletionState s) override {
        calls.push_back("complete " + p + " " + netb::Name(s));
    }
    std::vector<std::string> calls;
};

TEST_F(SimulatedSdkTest, NetworkBVideosCanBeSkippedOrWatchedAndADeadListenerHearsNothing) {
    Start(Always());
    SimulatedNetworkB sdk(*runtime);
    Listener l;
    // Asked before Initialize(), so it is refused with INITIALIZE_FAILED and is not kept for
    // later.
    sdk.Load("video", &l);
    sdk.Initialize("7305", false, &l);
    Seconds(1);
    sdk.Load("video", &l);
    sdk.Load("rewardedVideo", &l);
    // Asked last but answered first: an unknown placement is refused without waiting out the load
    // latency, so its error stands before both "loaded" entries.
    sdk.Load("other", &l);
    Seconds(1);
    sdk.Show("video", &l);
    AdOverlay* overlay = AdOverlay::Top();
    ASSERT_TRUE(overlay && overlay->Skippable());
    Seconds(2.1);
    overlay->CloseControl()->Click();  // skipped at 2 s of 4
    Seconds(0.1);
    sdk.Show("video", &l);  // shown already: not ready
    sdk.Show("rewardedVideo", &l);
    // Longer than the 4 s video, so the close below counts as COMPLETED; the same click at 2 s
    // counted as SKIPPED.
    Seconds(4.1);
    ASSERT_TRUE(AdOverlay::Top()->VideoEnded());
    AdOverlay::Top()->CloseControl()->Click();
    Seconds(0.1);
    EXPECT_THAT(l.calls, ElementsAre("load failed video INITIALIZE_FAILED", "init", "load failed other INVALID_ARGUMENT",
                                     "loaded video", "loaded rewardedVideo", "start video", "complete video SKIPPED",
                                     "show failed video NOT_READY", "start rewardedVideo",
                                     "complete rewardedVideo COMPLETED"));
    {
        Listener gone;
        // The load takes 0.5 s, but its listener dies at the end of this block, before the answer
        // is due.
        sdk.Load("video", &gone);
    }
    Seconds(1);  // its answer finds no one
}

class ConsentSdkTest : public SimulatedSdkTest {
protected:
    // The consent step as the gate runs it; the outcome: "error", "no form", or the stored answer.
    std::string Step(ConsentRegion region, bool answerYes = true) {
        // Made anew for each step, as at a new start of the game, so an earlier answer can only
        // come from the store.
        SimulatedConsent sdk(*runtime, region);
        // Stays "pending" if no callback arrives; otherwise it ends as "error", "form error",
        // "ads" or "no ads".
        std::string outcome = "pending";
        sdk.RequestConsentInfoUpdate({}, [&](std::optional<consent::FormError> e) {
            if (e) {
                outcome = "error";
                return;
            }
            // Called for every region. Where no form is required it goes straight to its callback,
            // and CanRequestAds() decides the outcome.
            sdk.LoadAndShowConsentFormIfRequired([&](std::optional<consent::FormError> f) {
                outcome = f ? "form error" : sdk.CanRequestAds() ? "ads" : "no ads";
            });
        });
        Seconds(1);
        // Null when no form is up, which is normal outside the area or once an answer is stored;
        // then nothing is clicked or counted.
        if (ConsentForm* form = ConsentForm::Open()) {
            formsShown++;
            (answerYes ? form->agreeButton : form->declineButton)->Click();
        }
        Seconds(0.1);
        return outcome;
    }
    // Adds up over all the steps of a test, so an unchanged count proves that no form appeared.
    int formsShown = 0;
};

TEST_F(ConsentSdkTest, AUserInTheAreaAnswersOnceAndTheAnswerDecidesTheAds) {
    Start(Always());
    EXPECT_EQ(Step(ConsentRegion::Other), "ads");
    EXPECT_EQ(formsShown, 0);
    EXPECT_EQ(Step(ConsentRegion::EEA, false), "no ads");
    EXPECT_EQ(formsShown, 1);
    // A refusal is stored as 0. The default of -1 keeps it apart from having no answer at all.
    EXPECT_EQ(store.Store().ReadInt(SimulatedConsent::kAnswerKey, -1), 0);
    EXPECT_EQ(Step(ConsentRegion::EEA), "no ads") << "the stored answer holds; no second form";
    EXPECT_EQ(formsShown, 1);
    // Without the stored answer the user counts as not yet asked, so the form comes up again.
    store.Store().Delete(SimulatedConsent::kAnswerKey);
    EXPECT_EQ(Step(ConsentRegion::EEA, true), "ads");
    EXPECT_EQ(formsShown, 2);
    Reachability::SetOffline(true);
    // Offline, the information update fails before the form step, so the outcome is "error"
    // although a yes is stored.
    EXPECT_EQ(Step(ConsentRegion::EEA), "error");
}

}  // namespace
}  // namespace pawpath::test

// What fetched values do to the mediator: the ending request follows a fetched network and
// limit, type values that name no network still end every request exactly once, and events sent
// before the services answered never reach the analytics file.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "../ads/FakeAds.h"
#include "LocalServer.h"
#include "ServicesFixture.h"
#include "platform/services/Clock.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;

// Counts callbacks so that a test can compare the totals before and after a request.
struct Counter : Object {
    int closes = 0;
    int rewards = 0;
    void OnClose() { ++closes; }
    void OnReward(bool) { ++rewards; }
};

class RemoteValuesTest : public ServicesTest {
protected:
    // Fetches first and connects the fake networks afterwards, so the requests made by a test run
    // on the fetched values. The two events are static and outlive an engine, so they are cleared
    // before the counter is added; a second call in one test would otherwise start with the
    // earlier handlers still there.
    AdsvertMachine& FetchAndInstall(const std::string& body) {
        // The body is captured by value because the server is a member and goes on answering after
        // this function's argument may be gone.
        server.emplace([body](const httplib::Request&, httplib::Response& res, LocalServer&) {
            LocalServer::Serve(res, 200, body);
        });
        AdsvertMachine& ads = StartAndFetch(server->Url());
        admob.Connect(ads);
        kestrel.Connect(ads);
        ads.InstallNetworks(&admob, &kestrel);
        AdsvertMachine::CloseInterAds.Clear();
        AdsvertMachine::OnRewardvideoCallback.Clear();
        AdsvertMachine::CloseInterAds.Add(&counter, &Counter::OnClose);
        AdsvertMachine::OnRewardvideoCallback.Add(&counter, &Counter::OnReward);
        return ads;
    }

    FakeClock clock{1'700'000'000.0};  // the mediator's interstitial clock
    std::optional<LocalServer> server;
    std::vector<std::string> calls;
    FakeAdNetwork admob{"A", calls};
    FakeAdNetwork kestrel{"B", calls};
    Counter counter;
};

TEST_F(RemoteValuesTest, TheEndingRequestTriesTheFetchedNetworkFirstWithTheFetchedLimit) {
    AdsvertMachine& ads = FetchAndInstall(R"({"ending_ads_type": 1, "time_appear_ending": 10})");
    ASSERT_EQ(ads.EndingAdsType, AdsType::KestrelAds);
    ASSERT_EQ(ads.TimeCallAdsEnding, 10);

    // With the fetched limit of 10, 9.5 seconds are refused and the further 0.5 reaches 10.0,
    // which is enough. Under the default of 40 both would be refused.
    clock.Advance(9.5);
    EXPECT_FALSE(ads.ShowEndingAds());
    EXPECT_TRUE(log.Contains("Dont_Show_ending_ads. Seconds: 9.5"));
    clock.Advance(0.5);
    kestrel.interstitial = AdState::Fill;
    EXPECT_TRUE(ads.ShowEndingAds());
    // Only the second network was asked; the first is left alone because the fetched type 1 puts
    // KestrelAds in front.
    EXPECT_THAT(calls, ElementsAre("B.inter"));
    EXPECT_TRUE(log.Contains("Ads_Ending_KestrelAds_Show_Sucess"));
    kestrel.CloseInterstitial();
    // Two closes for two requests: the refused one reports its close as well, and the shown one
    // when it is closed.
    EXPECT_EQ(counter.closes, 2);
}

// Values fetched over HTTP that name no network (or name one only by their low 32 bits).
TEST_F(RemoteValuesTest, TypesNamingNoNetworkStillEndEveryRequestExactlyOnce) {
    // Each network takes each of the four states, for title, ending and reward: 4 * 4 * 3 = 48
    // requests per type value.
    const AdState states[] = {AdState::NoFill, AdState::Fill, AdState::FailsToOpen, AdState::FailsToOpenAtOnce};
    // The last value is 2^32 + 3, whose low 32 bits are 3, so it should behave like the plain 3
    // before it.
    for (const char* type : {"0", "3", "5", "-7", "4294967299"}) {
        const std::string body = std::string(R"({"title_ads_type": )") + type + R"(, "ending_ads_type": )" + type +
                                 R"(, "reward_ads_type": )" + type + "}";
        AdsvertMachine& ads = FetchAndInstall(body);
        for (AdState a : states)
            for (AdState b : states)
                for (int request = 0; request < 3; ++request) {
                    SCOPED_TRACE(::testing::Message() << "type " << type << " request " << request << " a "
                                                      << StateName(a) << " b " << StateName(b));
                    // Requests 0 and 1 are interstitials, 2 is the reward video; the states are
                    // set on the matching slot of both networks.
                    const bool reward = request == 2;
                    (reward ? admob.reward : admob.interstitial) = a;
                    (reward ? kestrel.reward : kestrel.interstitial) = b;
                    calls.clear();
                    // Far beyond the time limit of 40 left at its default, so no request is
                    // refused for coming too early.
                    clock.Advance(1000);
                    const int closes = counter.closes;
                    const int rewards = counter.rewards;
                    // Asked before the request, since showing a video may change what is
                    // available.
                    const bool available = ads.IsRewardVideoAvaiable();
                    const bool taken = request == 0 ? ads.ShowTitleAds()
                                       : request == 1 ? ads.ShowEndingAds()
                                                      : ads.ShowRewardVideoAds();
                    Frame();  // failures to open reported from another thread arrive here
                    // Guards the back() below, which is undefined on an empty vector, and shows
                    // that at least one network was tried for a type that names none.
                    ASSERT_FALSE(calls.empty());
                    // The entries start with the network's letter, and the last one is the network
                    // the request ended on.
                    const bool showedA = calls.back().front() == 'A';
                    // Only an ad that really opened has to be finished by hand. The failing states
                    // must end the request on their own.
                    if (taken && (showedA ? a : b) == AdState::Fill) {
                        FakeAdNetwork& network = showedA ? admob : kestrel;
                        if (reward)
                            network.FinishRewardVideo(true);
                        else
                            network.CloseInterstitial();
                    }
                    if (reward) {
                        // A reward request must keep the promise made by the availability check:
                        // one callback when taken, none when not.
                        EXPECT_EQ(taken, available);
                        EXPECT_EQ(counter.rewards - rewards, taken ? 1 : 0);
                    } else {
                        // An interstitial reports exactly one close whether or not an ad was
                        // shown.
                        EXPECT_EQ(counter.closes - closes, 1);
                    }
                }
        // Ends this run's mediator and makes a fresh engine for the next type value.
        engine.reset();
        engine.emplace();
        // Without this the old closing line would still be there, and the next RunUntilFetchEnds
        // would return at once without running a frame.
        log.Clear();
        server.reset();
    }
}

// Reads one JSON object per line and keeps the order of the file. A missing file gives an empty
// list, while a broken line or one without an event throws and fails the test.
std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
}

// The first two events are sent before any frame has run, the last two after the check has
// answered, so the file must hold the last two alone.
TEST_F(ServicesTest, EventsSentBeforeTheDependencyCheckAnsweredAreNeverWritten) {
    // The fetch's outcome doesn't matter here, so the URL needs no server.
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(Plugins("file:///nonexistent/remote_config.json"));
    ads.LogEvent("SingleGame_Start");  // the check's answer waits for the next frame
    ads.LogEvent("Ads_Title", "Call_Show_Admob", 1);
    Frame();
    ASSERT_TRUE(ads.isFirebaseInitialized);
    ads.LogEvent("SingleGame_Clear");
    ads.LogEvent("Ads_Ending", "Time_Not_Enough", 1);
    engine.reset();  // the quit writes what is buffered
    EXPECT_THAT(EventNames(folder / "analytics.jsonl"), ElementsAre("SingleGame_Clear", "Ads_Ending"));
}

}  // namespace
}  // namespace pawpath::test

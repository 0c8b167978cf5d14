// The mediator before the services are up and before the consent step has ended.
#include <gmock/gmock.h>

#include "MediatorFixture.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(MediatorTest, EventsAreDroppedUntilTheServicesAreUpAndNeverSentLater) {
    mediator.isFirebaseInitialized = false;
    mediator.LogEvent("SingleGame_Hint");
    mediator.LogEvent("Ads_Reward", "Call_Show_Admob", 1);
    admob.reward = AdState::Fill;
    // The events of this request are dropped too, as the empty list below shows.
    EXPECT_TRUE(mediator.ShowRewardVideoAds());  // requests work without analytics
    EXPECT_THAT(analytics.events, IsEmpty());

    mediator.isFirebaseInitialized = true;
    mediator.LogEvent("Title_Play");
    mediator.LogEvent("Rate_Us_Star", "Star", 5);
    // ElementsAre matches the whole list, so an event kept back from the first part would fail
    // here.
    EXPECT_THAT(analytics.events, ElementsAre("Title_Play", "Rate_Us_Star|Star|5"));
}

TEST_F(MediatorTest, WithoutAnAnalyticsServiceEventsGoNowhere) {
    // The services flag stays true from SetUp, so it is the null sink alone that LogEvent and the
    // title request must cope with.
    mediator.SetAnalytics(nullptr);
    mediator.LogEvent("Title_Play");
    PassTimeRule();
    EXPECT_FALSE(mediator.ShowTitleAds());
    EXPECT_THAT(analytics.events, IsEmpty());
}

// Consent pending: no adapter exists, so no request reaches a network.
class ConsentPendingTest : public MediatorTest {
protected:
    // The base SetUp installs the fakes, so it must run first; null networks then replace them.
    // The fakes stay filled and connected, so a request that still reached one would show up in
    // calls.
    void SetUp() override {
        MediatorTest::SetUp();
        mediator.InstallNetworks(nullptr, nullptr);
        admob.interstitial = admob.reward = kestrel.interstitial = kestrel.reward = AdState::Fill;
        PassTimeRule();
    }
};

TEST_F(ConsentPendingTest, InterstitialRequestsCloseAtOnceAndRewardedOnesReturnFalse) {
    for (int type : {1, 2, 3, 4}) {
        mediator.TitleAdsType = mediator.EndingAdsType = mediator.RewardAdsType = static_cast<AdsType>(type);
        const int before = screen.closes;
        EXPECT_FALSE(mediator.ShowTitleAds());
        EXPECT_FALSE(mediator.ShowEndingAds());
        // One close for the title request and one for the ending request, both raised before the
        // calls return, with no main-loop drain.
        EXPECT_EQ(screen.closes - before, 2);
        EXPECT_FALSE(mediator.IsRewardVideoAvaiable());
        EXPECT_FALSE(mediator.ShowRewardVideoAds());
    }
    mediator.ShowBanner(true);
    // Runs whatever was queued, so that a late report cannot slip past the checks below.
    mediator.MainLoop().Drain();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(screen.rewards, IsEmpty());
}

struct Watcher : Object {
    // Inside the initializer hits names the parameter, so &hits is the address of the caller's
    // counter, which outlives the watcher.
    explicit Watcher(int& hits) : hits(&hits) {}
    void OnClose() { ++*hits; }
    void OnReward(bool) { ++*hits; }
    int* hits;
};

TEST_F(MediatorTest, AHandlerWhoseObjectIsGoneIsNeverCalled) {
    int goneHits = 0;
    {
        Watcher gone(goneHits);
        AdMediator::CloseInterAds.Add(&gone, &Watcher::OnClose);
        AdMediator::OnRewardvideoCallback.Add(&gone, &Watcher::OnReward);
    }  // destroyed with its subscriptions still in the events
    PassTimeRule();
    // Neither network has an interstitial, so this raises CloseInterAds at once, with the dead
    // subscription still in the event.
    EXPECT_FALSE(mediator.ShowEndingAds());
    admob.reward = AdState::Fill;
    ASSERT_TRUE(mediator.ShowRewardVideoAds());
    admob.FinishRewardVideo(true);
    EXPECT_EQ(goneHits, 0);
    EXPECT_EQ(screen.closes, 1);
    EXPECT_THAT(screen.rewards, ElementsAre(true));
}

TEST(AdsTypeTest, NamesAndNetworksOfEveryValue) {
    struct Case {
        int value;
        const char* name;
        FirstNetwork first;
        bool namesNetwork;
    };
    // Values without a name use their number as text and fall to Admob, as Fan does. AppLovin also
    // starts with Admob, yet counts as naming a network.
    for (Case c : {Case{1, "KestrelAds", FirstNetwork::Kestrel, true}, Case{2, "Admob", FirstNetwork::Admob, true},
                   Case{3, "Fan", FirstNetwork::Admob, false}, Case{4, "AppLovin", FirstNetwork::Admob, true},
                   Case{0, "0", FirstNetwork::Admob, false}, Case{-3, "-3", FirstNetwork::Admob, false}}) {
        const auto type = static_cast<AdsType>(c.value);
        EXPECT_EQ(AdsTypeName(type), c.name);
        EXPECT_EQ(FirstNetworkFor(type), c.first) << c.value;
        EXPECT_EQ(NamesAdNetwork(type), c.namesNetwork) << c.value;
    }
}

}  // namespace
}  // namespace pawpath::test

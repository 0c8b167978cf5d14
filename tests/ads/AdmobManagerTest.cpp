// Network A's adapter over a scripted SDK: start-up, the retry schedules, showing and the end of
// every full-screen ad, the banner switch.
#include <gmock/gmock.h>

#include "AdapterFixture.h"
#include "ads/AdmobManager.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;

// Each test starts from an adapter whose SDK has finished starting and whose first interstitial,
// banner and rewarded loads are still unanswered, so a test can answer or fail a load without
// asking for one first.
class AdmobTest : public AdapterTest {
protected:
    // The member initialiser of admob has already run here. The test devices are static and set
    // before the start, which is why a second adapter made inside a test carries the same two ids.
    // Clearing the unit list drops only that record; the three pending loads remain.
    AdmobTest() {
        AdmobManager::ListTestDevice = {"device-1", "device-2"};
        admob.InitWithIds("app", "inter", "banner", "reward");
        networkA.initDone();
        networkA.units.clear();
    }
    // Seconds until the adapter asks for another load of this kind, or -1 within `limit`.
    template <class Loads>
    double NextLoadWithin(const Loads& loads, double limit) {
        // Loads already asked for are in this count, so only one made during the frames below ends
        // the wait. Call it right after the failure or close that should schedule the load, since
        // time spent earlier is not measured.
        const std::size_t before = loads.size();
        // Simulated time moves in frames of 0.05 s, so a retry due after 2 s is seen at about t =
        // 2.0, give or take one frame. The callers' tolerance of 0.06 covers that step and the
        // rounding.
        for (double t = 0; t <= limit; t += 0.05) {
            if (loads.size() > before) return t;
            Frame(0.05f);
        }
        return -1;
    }
    AdmobManager& admob = host.AddComponent<AdmobManager>(networkA, reports);
};

TEST_F(AdmobTest, StartsWithEventsOnTheMainLoopThenLoadsAllThreeKinds) {
    ScriptedNetworkA sdk;  // a second adapter, to see the start from the beginning
    log.Clear();
    AdmobManager& other = GameObject::Create("Other").AddComponent<AdmobManager>(sdk, reports);
    other.InitWithIds("app", "inter", "banner", "reward");
    EXPECT_TRUE(sdk.eventsOnMainLoop);
    EXPECT_TRUE(sdk.units.empty()) << "nothing loads before the SDK is up";
    sdk.initDone();
    EXPECT_THAT(sdk.configuration.testDeviceIds, ElementsAre("device-1", "device-2"));
    EXPECT_TRUE(log.Contains("qv_admob init done"));
    EXPECT_THAT(sdk.units, ElementsAre("inter", "banner", "reward"));
}

TEST_F(AdmobTest, AShowBeforeTheFirstLoadAsksForALoadAndLeavesTheMusicAlone) {
    SoundManager::Instance()->SetMusicVolume(0.5f);
    const std::size_t loads = networkA.interstitialLoads.size();
    EXPECT_FALSE(admob.ShowInterstitital());
    EXPECT_TRUE(log.ContainsError("AdmobManager_Interstitial ad is not ready yet."));
    // The start-up load is still unanswered, yet the refused show adds one more.
    EXPECT_EQ(networkA.interstitialLoads.size(), loads + 1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
    EXPECT_FALSE(admob.ShowRewardVideo());
    // One load from the start-up and one from the refused show just above.
    EXPECT_EQ(networkA.rewardedLoads.size(), 2u);
}

TEST_F(AdmobTest, InterstitialFailuresRetryAfterTwoAndFourSecondsThenWaitForAShow) {
    networkA.AnswerInterstitial(false);
    EXPECT_NEAR(NextLoadWithin(networkA.interstitialLoads, 10), 2.0, 0.06);
    networkA.AnswerInterstitial(false);
    EXPECT_NEAR(NextLoadWithin(networkA.interstitialLoads, 10), 4.0, 0.06);
    networkA.AnswerInterstitial(false);
    EXPECT_EQ(NextLoadWithin(networkA.interstitialLoads, 100), -1) << "the third failure schedules nothing";
    // With the retries used up, this refused show is what asks for the load answered on the next
    // line.
    EXPECT_FALSE(admob.ShowInterstitital());
    ASSERT_TRUE(networkA.AnswerInterstitial(true));
    EXPECT_EQ(admob._timeLoadAdsFailed, 0);
    EXPECT_TRUE(log.Contains("AdmobManager_Interstitial ad loaded with response : response-1"));
    EXPECT_FALSE(admob.ShowRewardVideo());  // unrelated kinds keep their own counts
    admob.RequestInterstitial();
    // Had the two earlier failures still counted, nothing would be scheduled here; 2 s shows that
    // the count went back to zero.
    networkA.AnswerInterstitial(false);
    EXPECT_NEAR(NextLoadWithin(networkA.interstitialLoads, 10), 2.0, 0.06) << "a success starts the count again";
}

TEST_F(AdmobTest, RewardedFailuresRetryForEverDoublingUpToAMinuteUntilASuccess) {
    // The wait doubles with each failure until the sixth gives 64 s, then stays there. The limit
    // of 70 s leaves room for the longest wait.
    for (double expected : {2, 4, 8, 16, 32, 64, 64, 64}) {
        networkA.AnswerRewarded(false);
        EXPECT_NEAR(NextLoadWithin(networkA.rewardedLoads, 70), expected, 0.06);
    }
    EXPECT_TRUE(log.ContainsError("Rewarded ad failed to load an ad with error : no fill"));
    // A success starts the count again: the next failure retries after 2 s, not after a minute
    // with the video button dead.
    ASSERT_TRUE(networkA.AnswerRewarded(true));
    EXPECT_TRUE(admob.IsRewardVideoAvaiable());
    admob.RequestRewardVideo();
    networkA.AnswerRewarded(false);
    EXPECT_NEAR(NextLoadWithin(networkA.rewardedLoads, 70), 2.0, 0.06);
}

TEST_F(AdmobTest, TheBannerRetriesTwicePerRunEvenWithASuccessBetween) {
    // Every retry builds a new banner view, so the newest one is looked up at each call; a
    // reference kept from the first call would fail a view already replaced.
    auto failBanner = [&] { networkA.banners.back()->OnBannerAdLoadFailed(neta::AdError{3, "no fill"}); };
    failBanner();
    EXPECT_NEAR(NextLoadWithin(networkA.banners, 10), 2.0, 0.06);
    networkA.banners.back()->OnBannerAdLoaded();
    EXPECT_TRUE(log.Contains("AdmobManager_Banner view loaded an ad with response : banner-response"));
    failBanner();
    // Four seconds, not two: unlike the interstitial's, the banner's count survives a success. The
    // third failure below therefore finds both retries spent.
    EXPECT_NEAR(NextLoadWithin(networkA.banners, 10), 4.0, 0.06);
    EXPECT_TRUE(log.Contains("AdmobManager_Destroying banner ad."));
    EXPECT_TRUE(networkA.banners.front()->destroyed);
    failBanner();
    EXPECT_EQ(NextLoadWithin(networkA.banners, 100), -1);
}

TEST_F(AdmobTest, AnInterstitialClosingOrFailingToOpenEndsTheRequestOnceAndLoadsAgainTwoSecondsLater) {
    // The rounds share one adapter: the load awaited at the end of the first is the one answered
    // at the start of the second.
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "closed" : "failed to open");
        reports.closes = 0;
        auto ad = networkA.AnswerInterstitial(true);
        ASSERT_TRUE(admob.ShowInterstitital());
        EXPECT_TRUE(ad->shown);
        EXPECT_FLOAT_EQ(MusicVolume(), 0);
        if (opens) {
            ad->OnAdFullScreenContentOpened();
            ad->OnAdPaid({1234, "USD"});
            ad->OnAdFullScreenContentClosed();
            EXPECT_TRUE(log.Contains("AdmobManager_Interstitial ad paid 1234 USD."));
        } else {
            ad->OnAdFullScreenContentFailed({12, "cannot open"});
            EXPECT_TRUE(log.ContainsError(
                "AdmobManager_Interstitial ad failed to open full screen content with error : cannot open"));
        }
        EXPECT_EQ(reports.closes, 0) << "the follow-up waits for the next frame";
        Frame();
        EXPECT_EQ(reports.closes, 1);
        EXPECT_FLOAT_EQ(MusicVolume(), 1);
        EXPECT_EQ(log.Count("AdmobManager_CloseInterInvoke"), 1);
        EXPECT_NEAR(NextLoadWithin(networkA.interstitialLoads, 10), 2.0, 0.06);
        // The wait above ran about two seconds of frames, enough for a repeated close report to
        // show up.
        EXPECT_EQ(reports.closes, 1);
    }
}

TEST_F(AdmobTest, ARewardedAdThatClosesAlwaysGrantsAndOneThatFailsToOpenDoesNot) {
    auto ad = networkA.AnswerRewarded(true);
    EXPECT_TRUE(admob.IsRewardVideoAvaiable());
    ASSERT_TRUE(admob.ShowRewardVideo());
    EXPECT_FALSE(admob.IsRewardVideoAvaiable());
    EXPECT_FLOAT_EQ(MusicVolume(), 1) << "a rewarded ad leaves the music alone";
    ad->OnAdFullScreenContentClosed();  // closed before the reward was earned
    Frame();
    EXPECT_THAT(reports.rewards, ElementsAre(true));
    EXPECT_NEAR(NextLoadWithin(networkA.rewardedLoads, 10), 2.0, 0.06);

    ad = networkA.AnswerRewarded(true);
    ASSERT_TRUE(admob.ShowRewardVideo());
    // Earning the reward reports nothing by itself. The failure that follows decides, so this show
    // adds a single false to the list.
    ad->reward();
    EXPECT_TRUE(log.Contains("Rewarded"));
    ad->OnAdFullScreenContentFailed({12, "cannot open"});
    Frame();
    EXPECT_THAT(reports.rewards, ElementsAre(true, false));
}

TEST_F(AdmobTest, ShowBanerWritesItsValueAndHidesOrShowsTheView) {
    ScriptedBanner& view = *networkA.banners.back();
    admob.ShowBaner(false);
    EXPECT_TRUE(log.Contains("Show Banner : False"));
    EXPECT_FALSE(view.visible);
    admob.ShowBaner(true);
    EXPECT_TRUE(log.Contains("Show Banner : True"));
    EXPECT_TRUE(view.visible);
}

TEST_F(AdmobTest, NoHandlerRunsOnceTheAdapterIsGone) {
    auto ad = networkA.AnswerInterstitial(true);
    ASSERT_TRUE(admob.ShowInterstitital());
    // The adapter goes with its host while its ad is still up, so neither admob nor host may be
    // used below. The scripted network belongs to the fixture and lives on, able to fire late
    // events.
    GameObject::DestroyImmediate(&host);
    ad->OnAdFullScreenContentClosed();
    networkA.AnswerRewarded(true);
    // Drains the SDK's executor and steps the engine, so a handler that was merely queued would
    // have run before the checks.
    Frame();
    EXPECT_EQ(reports.closes, 0);
    EXPECT_FALSE(log.Contains("AdmobManager_Interstitial ad full screen content closed."));
    EXPECT_FALSE(log.Contains("Rewarded ad loaded with response : response-2"));
}

}  // namespace
}  // namespace pawpath::test

// The shared interstitial time rule on the wall clock.
#include <gmock/gmock.h>

#include "MediatorFixture.h"
#include "platform/services/Log.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimeRuleTest : public MediatorTest {
protected:
    void SetUp() override {
        MediatorTest::SetUp();
        admob.interstitial = AdState::Fill;
    }
    // An ending request at `seconds` after start; whatever it showed is closed at once.
    bool EndingAt(double seconds) { return RequestAt(seconds, &AdMediator::ShowEndingAds); }
    bool TitleAt(double seconds) { return RequestAt(seconds, &AdMediator::ShowTitleAds); }
    bool RequestAt(double seconds, bool (AdMediator::*request)()) {
        At(seconds);
        admob.interstitial = AdState::Fill;
        const bool shown = (mediator.*request)();
        if (shown) admob.CloseInterstitial();
        return shown;
    }
};

TEST_F(TimeRuleTest, TooSoonAfterStartIsRefusedAndClosedBeforeTheCallReturns) {
    At(12.5);
    Log::Capture log;
    EXPECT_FALSE(mediator.ShowEndingAds());
    EXPECT_EQ(screen.closes, 1);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_TRUE(log.Contains("Dont_Show_ending_ads. Seconds: 12.5"));
    EXPECT_THAT(analytics.events, ElementsAre("Ads_Ending|Call_Show_Admob|1", "Ads_Ending|Time_Not_Enough|1"));

    analytics.events.clear();
    At(3);
    EXPECT_FALSE(mediator.ShowTitleAds());
    EXPECT_TRUE(log.Contains("Show_title_ads. Seconds: 3"));
    EXPECT_THAT(analytics.events, ElementsAre("Ads_Title|Call_Show_Admob|1", "Ads_Title|Time_Not_Enough|1"));
}

TEST_F(TimeRuleTest, TheLimitItselfIsEnough) {
    EXPECT_FALSE(EndingAt(39.999));
    EXPECT_TRUE(EndingAt(40.0));
}

TEST_F(TimeRuleTest, EachRequestUsesItsOwnLimitOnTheSharedClock) {
    mediator.TimeCallAdsTitle = 10;
    mediator.TimeCallAdsEnding = 60;
    EXPECT_FALSE(EndingAt(30));
    EXPECT_TRUE(TitleAt(30));
    EXPECT_FALSE(EndingAt(80));  // 50 s after the title ad
    EXPECT_TRUE(EndingAt(90));
    EXPECT_FALSE(TitleAt(99));
}

// The clock restarts at the start of the request that showed an ad, not at the ad's close.
TEST_F(TimeRuleTest, TheClockRestartsAtTheRequestThatShowedAnAd) {
    At(100);
    ASSERT_TRUE(mediator.ShowEndingAds());
    At(130);  // a 30-second ad
    admob.CloseInterstitial();
    EXPECT_FALSE(TitleAt(139.5));
    EXPECT_TRUE(TitleAt(140));
}

TEST_F(TimeRuleTest, AFailedOrRefusedRequestDoesNotRestartTheClock) {
    EXPECT_FALSE(EndingAt(20));  // refused
    At(50);
    admob.interstitial = AdState::NoFill;
    EXPECT_FALSE(mediator.ShowTitleAds());  // failed: nothing to show
    EXPECT_TRUE(EndingAt(51));
}

// A clock set back never makes the elapsed time negative, nor waits for the clock to catch up:
// the count starts again where the request noticed it, however far back it went.
TEST_F(TimeRuleTest, AWallClockSetBackCountsAgainFromTheMomentItIsNoticed) {
    for (const double back : {480.0, 86400.0 * 365}) {
        At(0);
        mediator.RestartInterstitialClock();
        ASSERT_TRUE(EndingAt(1000));
        Log::Capture log;
        EXPECT_FALSE(TitleAt(1000 - back)) << back;
        EXPECT_TRUE(log.Contains("Show_title_ads. Seconds: 0")) << back;
        EXPECT_FALSE(TitleAt(1000 - back + 39.5)) << back;
        EXPECT_TRUE(TitleAt(1000 - back + 40)) << back;
    }
}

TEST_F(TimeRuleTest, ARewardedVideoNeitherReadsNorRestartsTheClock) {
    At(1);
    admob.reward = AdState::Fill;
    EXPECT_TRUE(mediator.ShowRewardVideoAds());
    EXPECT_TRUE(EndingAt(40));
}

TEST_F(TimeRuleTest, PowerOnRestartsTheClock) {
    At(30);
    mediator.RestartInterstitialClock();
    EXPECT_FALSE(EndingAt(60));
    EXPECT_TRUE(EndingAt(70));
}

TEST(FormatSecondsTest, WritesTheShortestDecimal) {
    EXPECT_EQ(FormatSeconds(12.5), "12.5");
    EXPECT_EQ(FormatSeconds(3.0), "3");
    EXPECT_EQ(FormatSeconds(-0.25), "-0.25");
    EXPECT_EQ(FormatSeconds(0.1 + 0.2), "0.30000000000000004");
    // Never in exponent form, however small or large.
    EXPECT_EQ(FormatSeconds(0.0001), "0.0001");
    EXPECT_EQ(FormatSeconds(2.5e-7), "0.00000025");
    EXPECT_EQ(FormatSeconds(100000.0), "100000");
    EXPECT_EQ(FormatSeconds(-3e6), "-3000000");
}

}  // namespace
}  // namespace pawpath::test

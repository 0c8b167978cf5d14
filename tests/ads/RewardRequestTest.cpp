// Rewarded requests: the fallback order, their events, and the rule that a request that returned
// true gets exactly one OnRewardvideoCallback and one that returned false gets none.
#include <gmock/gmock.h>

#include "MediatorFixture.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct RewardCase {
    int type;
    AdState a;
    AdState b;
    bool taken;
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

class RewardOrder : public MediatorTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardOrder, AsksTheNetworksInOrderAndReportsTheOutcome) {
    const RewardCase& c = GetParam();
    mediator.RewardAdsType = static_cast<AdsType>(c.type);
    admob.reward = c.a;
    kestrel.reward = c.b;

    EXPECT_EQ(mediator.ShowRewardVideoAds(), c.taken);
    EXPECT_THAT(calls, ElementsAreArray(c.calls));
    EXPECT_THAT(analytics.events, ElementsAreArray(c.events));
}

const RewardCase kRewardCases[] = {
    {2, AdState::Fill, AdState::Fill, true, {"A.reward"}, {"Ads_Reward|Call_Show_Admob|1", "Ads_Reward|Show_Admob|1"}},
    {2, AdState::NoFill, AdState::Fill, true, {"A.reward", "B.reward"},
     {"Ads_Reward|Call_Show_Admob|1", "Ads_Reward|Show_Kestrel|1"}},
    {2, AdState::NoFill, AdState::NoFill, false, {"A.reward", "B.reward"},
     {"Ads_Reward|Call_Show_Admob|1", "Ads_Reward|Fail_Show_3_Time|1"}},
    {1, AdState::Fill, AdState::Fill, true, {"B.reward"},
     {"Ads_Reward|Call_Show_KestrelAds|1", "Ads_Reward|Show_Kestrel|1"}},
    {1, AdState::Fill, AdState::NoFill, true, {"B.reward", "A.reward"},
     {"Ads_Reward|Call_Show_KestrelAds|1", "Ads_Reward|Show_Admob|1"}},
    {1, AdState::NoFill, AdState::NoFill, false, {"B.reward", "A.reward"},
     {"Ads_Reward|Call_Show_KestrelAds|1", "Ads_Reward|Fail_Show_2_Time|1"}},
    {4, AdState::NoFill, AdState::NoFill, false, {"A.reward", "B.reward"},
     {"Ads_Reward|Call_Show_AppLovin|1", "Ads_Reward|Fail_Show_3_Time|1"}},
    {3, AdState::Fill, AdState::Fill, true, {"A.reward"}, {"Ads_Reward|Call_Show_Fan|1", "Ads_Reward|Show_Admob|1"}},
    {0, AdState::NoFill, AdState::FailsToOpen, true, {"A.reward", "B.reward"},
     {"Ads_Reward|Call_Show_0|1", "Ads_Reward|Show_Kestrel|1"}},
};
std::string CaseName(const RewardCase& c) {
    return "type" + TypeName(c.type) + "_A" + StateName(c.a) + "_B" + StateName(c.b);
}
void PrintTo(const RewardCase& c, std::ostream* os) { *os << CaseName(c); }
INSTANTIATE_TEST_SUITE_P(Cases, RewardOrder, ::testing::ValuesIn(kRewardCases),
                         [](const auto& info) { return CaseName(info.param); });

// Network B preferred but only network A has a video: B starts a load, A shows and answers.
TEST_F(MediatorTest, TheNetworkThatShowedTheVideoGivesTheAnswer) {
    mediator.RewardAdsType = AdsType::KestrelAds;
    admob.reward = AdState::Fill;
    ASSERT_TRUE(mediator.ShowRewardVideoAds());
    EXPECT_EQ(kestrel.loadsStarted, 1);
    admob.FinishRewardVideo(true);
    EXPECT_THAT(screen.rewards, ElementsAre(true));
}

// Every remote type value, every fill: while a video is available the request is taken and ends
// with exactly one answer; a request that returned false never gets one, even from a stray report.
TEST_F(MediatorTest, EveryRewardedRequestIsAnsweredOnceOrNotAtAll) {
    const AdState states[] = {AdState::NoFill, AdState::Fill, AdState::FailsToOpen, AdState::FailsToOpenAtOnce};
    for (int type : {-1, 0, 1, 2, 3, 4, 5, 99})
        for (AdState a : states)
            for (AdState b : states) {
                SCOPED_TRACE(::testing::Message() << "type " << type << " a " << static_cast<int>(a) << " b "
                                                  << static_cast<int>(b));
                mediator.RewardAdsType = static_cast<AdsType>(type);
                admob.reward = a;
                kestrel.reward = b;
                calls.clear();
                screen.rewards.clear();
                const bool available = mediator.IsRewardVideoAvaiable();

                const bool taken = mediator.ShowRewardVideoAds();
                EXPECT_EQ(taken, available);
                ASSERT_FALSE(calls.empty());
                EXPECT_EQ(calls.front(), type == 1 ? "B.reward" : "A.reward");
                // Only a fill waits for the video to end; a failure to open reports itself.
                const bool showedA = calls.back() == "A.reward";
                mediator.MainLoop().Drain();
                if (taken && (showedA ? a : b) == AdState::Fill) (showedA ? admob : kestrel).FinishRewardVideo(true);
                if (!taken) admob.FinishRewardVideo(true);
                EXPECT_EQ(screen.rewards.size(), taken ? 1u : 0u);
            }
}

TEST_F(MediatorTest, AVideoThatFailsToOpenAnswersFalse) {
    kestrel.reward = AdState::FailsToOpen;
    ASSERT_TRUE(mediator.ShowRewardVideoAds());
    EXPECT_THAT(screen.rewards, IsEmpty());  // the SDK's report waits for the main loop
    mediator.MainLoop().Drain();
    EXPECT_THAT(screen.rewards, ElementsAre(false));

    // An SDK that reports the failure from inside the show: answered before the request returns.
    kestrel.reward = AdState::FailsToOpenAtOnce;
    ASSERT_TRUE(mediator.ShowRewardVideoAds());
    EXPECT_THAT(screen.rewards, ElementsAre(false, false));
}

// Network A is asked only when network B has no video.
TEST_F(MediatorTest, RewardAvailabilityAsksNetworkBThenNetworkA) {
    struct Case {
        AdState a, b;
        bool available;
        std::vector<std::string> asked;
    };
    std::vector<std::string> asked;
    admob.availabilityAsks = kestrel.availabilityAsks = &asked;
    for (const Case& c : {Case{AdState::NoFill, AdState::NoFill, false, {"B", "A"}},
                          Case{AdState::Fill, AdState::NoFill, true, {"B", "A"}},
                          Case{AdState::NoFill, AdState::Fill, true, {"B"}},
                          Case{AdState::Fill, AdState::Fill, true, {"B"}}}) {
        SCOPED_TRACE(::testing::Message() << "a " << StateName(c.a) << " b " << StateName(c.b));
        admob.reward = c.a;
        kestrel.reward = c.b;
        asked.clear();
        EXPECT_EQ(mediator.IsRewardVideoAvaiable(), c.available);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(MediatorTest, BannerGoesToNetworkAOnly) {
    mediator.ShowBanner(false);
    mediator.ShowBanner(true);
    EXPECT_THAT(calls, ElementsAre("A.banner off", "A.banner on"));
}

}  // namespace
}  // namespace pawpath::test

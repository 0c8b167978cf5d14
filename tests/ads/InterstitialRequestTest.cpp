// The fallback order of the two interstitial requests, their analytics events, and the rule that
// every request ends with exactly one CloseInterAds.
#include <gmock/gmock.h>

#include "MediatorFixture.h"
#include "platform/services/Log.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAreArray;

enum class Kind { Title, Ending };

bool Request(AdMediator& mediator, Kind kind) {
    return kind == Kind::Title ? mediator.ShowTitleAds() : mediator.ShowEndingAds();
}

// One row: the fills of network A (a) and network B (b), and what the request must return, ask and
// log. A show that is accepted but then fails to open still counts as shown.
struct InterstitialCase {
    Kind kind;
    int type;
    AdState a;
    AdState b;
    bool shown;
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

class InterstitialOrder : public MediatorTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialOrder, AsksTheNetworksInOrderAndReportsTheOutcome) {
    const InterstitialCase& c = GetParam();
    mediator.TitleAdsType = mediator.EndingAdsType = static_cast<AdsType>(c.type);
    admob.interstitial = c.a;
    kestrel.interstitial = c.b;
    PassTimeRule();

    Log::Capture log;
    EXPECT_EQ(Request(mediator, c.kind), c.shown);
    EXPECT_THAT(calls, ElementsAreArray(c.calls));
    EXPECT_THAT(analytics.events, ElementsAreArray(c.events));
    // The result name also goes to the log.
    EXPECT_TRUE(log.Contains(analytics.events.back()));
    // No close is expected after an accepted show: a filled ad is still open, and a FailsToOpen
    // report is still queued because this test never drains the main loop. A FailsToOpenAtOnce row
    // would not fit here, as its close arrives inside the request.
    EXPECT_EQ(screen.closes, c.shown ? 0 : 1);
}

// Only type 1 asks network B first. The event names follow the configured type, not the network
// that showed the ad: type 2 with A empty and B filled still logs the Admob result. When both are
// empty, an extra event precedes the final one, and its text depends on the kind and, for titles,
// on the type.
const InterstitialCase kInterstitialCases[] = {
    {Kind::Title, 2, AdState::Fill, AdState::Fill, true, {"A.inter"},
     {"Ads_Title|Call_Show_Admob|1", "Ads_Title_Admob_Show_Sucess"}},
    {Kind::Title, 2, AdState::NoFill, AdState::Fill, true, {"A.inter", "B.inter"},
     {"Ads_Title|Call_Show_Admob|1", "Ads_Title_Admob_Show_Sucess"}},
    {Kind::Title, 2, AdState::NoFill, AdState::NoFill, false, {"A.inter", "B.inter"},
     {"Ads_Title|Call_Show_Admob|1", "Ads_Title|Show_Fail_3_Time|1", "Ads_Title_Admob_Show_Fail"}},
    {Kind::Title, 1, AdState::Fill, AdState::Fill, true, {"B.inter"},
     {"Ads_Title|Call_Show_KestrelAds|1", "Ads_Title_KestrelAds_Show_Sucess"}},
    {Kind::Title, 1, AdState::Fill, AdState::NoFill, true, {"B.inter", "A.inter"},
     {"Ads_Title|Call_Show_KestrelAds|1", "Ads_Title_KestrelAds_Show_Sucess"}},
    {Kind::Title, 1, AdState::NoFill, AdState::NoFill, false, {"B.inter", "A.inter"},
     {"Ads_Title|Call_Show_KestrelAds|1", "Ads_Title_Failed2", "Ads_Title_KestrelAds_Show_Fail"}},
    {Kind::Title, 4, AdState::NoFill, AdState::NoFill, false, {"A.inter", "B.inter"},
     {"Ads_Title|Call_Show_AppLovin|1", "Ads_Title|Show_Fail_3_Time|1", "Ads_Title_AppLovin_Show_Fail"}},
    {Kind::Title, 3, AdState::Fill, AdState::Fill, true, {"A.inter"},
     {"Ads_Title|Call_Show_Fan|1", "Ads_Title_Fan_Show_Sucess"}},
    {Kind::Title, 0, AdState::NoFill, AdState::FailsToOpen, true, {"A.inter", "B.inter"},
     {"Ads_Title|Call_Show_0|1", "Ads_Title_0_Show_Sucess"}},
    {Kind::Ending, 2, AdState::FailsToOpen, AdState::Fill, true, {"A.inter"},
     {"Ads_Ending|Call_Show_Admob|1", "Ads_Ending_Admob_Show_Sucess"}},
    {Kind::Ending, 2, AdState::NoFill, AdState::NoFill, false, {"A.inter", "B.inter"},
     {"Ads_Ending|Call_Show_Admob|1", "Ads_Ending_Failed_2", "Ads_Ending_Admob_Show_Fail"}},
    {Kind::Ending, 1, AdState::Fill, AdState::NoFill, true, {"B.inter", "A.inter"},
     {"Ads_Ending|Call_Show_KestrelAds|1", "Ads_Ending_KestrelAds_Show_Sucess"}},
    {Kind::Ending, 1, AdState::NoFill, AdState::NoFill, false, {"B.inter", "A.inter"},
     {"Ads_Ending|Call_Show_KestrelAds|1", "Ads_Ending_Failed_2", "Ads_Ending_KestrelAds_Show_Fail"}},
    {Kind::Ending, 4, AdState::NoFill, AdState::NoFill, false, {"A.inter", "B.inter"},
     {"Ads_Ending|Call_Show_AppLovin|1", "Ads_Ending_Failed_2", "Ads_Ending_AppLovin_Show_Fail"}},
    {Kind::Ending, -7, AdState::NoFill, AdState::Fill, true, {"A.inter", "B.inter"},
     {"Ads_Ending|Call_Show_-7|1", "Ads_Ending_-7_Show_Sucess"}},
};
// Builds the test name, which gtest requires to be unique and made of letters, digits and
// underscores, so TypeName writes a minus sign as m. Ending, -7, NoFill, Fill gives
// Ending_typem7_ANoFill_BFill. Two rows with the same kind, type and fills would clash.
std::string CaseName(const InterstitialCase& c) {
    return std::string(c.kind == Kind::Title ? "Title" : "Ending") + "_type" + TypeName(c.type) + "_A" +
           StateName(c.a) + "_B" + StateName(c.b);
}
// gtest finds this by argument-dependent lookup and prints the case name in failures instead of
// raw bytes.
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << CaseName(c); }
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialOrder, ::testing::ValuesIn(kInterstitialCases),
                         [](const auto& info) { return CaseName(info.param); });

// Every remote type value, every fill of both networks: one CloseInterAds per request, no more,
// whether the ad is shown and closed, fails to open (reported later or from inside the show), or
// nothing was shown.
TEST_F(MediatorTest, EveryInterstitialRequestEndsWithExactlyOneCloseInterAds) {
    // Two kinds, eight types and sixteen fill pairs make 256 requests on one mediator, so its
    // state carries over from round to round.
    const AdState states[] = {AdState::NoFill, AdState::Fill, AdState::FailsToOpen, AdState::FailsToOpenAtOnce};
    for (Kind kind : {Kind::Title, Kind::Ending})
        for (int type : {-1, 0, 1, 2, 3, 4, 5, 99})
            for (AdState a : states)
                for (AdState b : states) {
                    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " type " << type
                                                      << " a " << static_cast<int>(a) << " b " << static_cast<int>(b));
                    mediator.TitleAdsType = mediator.EndingAdsType = static_cast<AdsType>(type);
                    admob.interstitial = a;
                    kestrel.interstitial = b;
                    calls.clear();
                    PassTimeRule();
                    // The count runs on across rounds, so only the difference belongs to this
                    // request. It is read before the request because a refusal or a
                    // FailsToOpenAtOnce report raises the event inside it.
                    const int before = screen.closes;

                    const bool shown = Request(mediator, kind);
                    EXPECT_EQ(shown, a != AdState::NoFill || b != AdState::NoFill);
                    // front and back are undefined on an empty vector, so the test stops here if
                    // no network was asked.
                    ASSERT_FALSE(calls.empty());
                    EXPECT_EQ(calls.front(), type == 1 ? "B.inter" : "A.inter");
                    // Only a fill waits for the viewer to close it; a failure to open reports itself.
                    const bool showedA = calls.back() == "A.inter";
                    // Runs a queued FailsToOpen report, so that its close is counted below.
                    mediator.MainLoop().Drain();
                    // The last network asked is the one that took the show. Type 1 with A filled
                    // and B empty gives B.inter then A.inter, so showedA is true and admob closes.
                    // The other outcomes have raised their event by now.
                    if (shown && (showedA ? a : b) == AdState::Fill) (showedA ? admob : kestrel).CloseInterstitial();
                    EXPECT_EQ(screen.closes - before, 1);
                }
}

TEST_F(MediatorTest, AReportWithoutAnInterstitialOnScreenRaisesNothing) {
    admob.interstitial = AdState::Fill;
    PassTimeRule();
    ASSERT_TRUE(mediator.ShowEndingAds());
    admob.CloseInterstitial();
    // Capturing starts after the real close, so the error can come only from the two stray
    // reports.
    Log::Capture log;
    admob.CloseInterstitial();  // a second report of the same close
    kestrel.CloseInterstitial();
    EXPECT_EQ(screen.closes, 1);
    EXPECT_TRUE(log.ContainsError("QV_CloseInterstitialAds with no interstitial on screen: ignored"));
}

// Network B is left at NoFill, so the true answer can come only from network A.
TEST_F(MediatorTest, ATypeWithoutANetworkIsLoggedAndServedByNetworkA) {
    admob.interstitial = AdState::Fill;
    mediator.TitleAdsType = AdsType::Fan;
    PassTimeRule();
    Log::Capture log;
    EXPECT_TRUE(mediator.ShowTitleAds());
    EXPECT_TRUE(log.Contains("QV_Ads_Title type value 3 names no ad network: network A is asked first"));
}

}  // namespace
}  // namespace pawpath::test

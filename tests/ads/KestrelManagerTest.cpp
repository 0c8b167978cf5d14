// Network B's adapter over a scripted SDK: loaded flags, show requests, the end of every video,
// a show that fails.
#include <gmock/gmock.h>

#include "AdapterFixture.h"
#include "ads/KestrelManager.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using netb::ShowCompletionState;

// Each test plays the SDK by hand: it calls the adapter's listener methods directly, then reads
// what the adapter asked of networkB and what it told reports.
class KestrelTest : public AdapterTest {
protected:
    KestrelTest() { kestrel.InitWithId("7305"); }
    // Brings the adapter to the state where both videos can be shown. The load list is emptied
    // last, because OnInitializationComplete itself asks for both loads and would otherwise hide
    // the ones a test wants to see.
    void Ready() {
        kestrel.OnInitializationComplete();
        kestrel.OnAdLoaded("video");
        kestrel.OnAdLoaded("rewardedVideo");
        networkB.loads.clear();
    }
    // Base members are built before this one, so host, networkB and reports already exist when the
    // adapter takes them.
    KestrelManager& kestrel = host.AddComponent<KestrelManager>(networkB, reports);
};

TEST_F(KestrelTest, StartsLiveAndLoadsBothVideosOnceInitialised) {
    EXPECT_THAT(networkB.initialized, ElementsAre("7305 live"));
    EXPECT_FALSE(kestrel.ShowNormalVideo()) << "nothing is loaded before the SDK is up";
    // The refused show is what asked for this load; InitWithId alone starts none. Initialisation
    // then adds its own two, which is why "video" appears twice below.
    EXPECT_THAT(networkB.loads, ElementsAre("video"));
    kestrel.OnInitializationComplete();
    EXPECT_TRUE(log.Contains("QV_Kestrel Ads initialization complete."));
    EXPECT_THAT(networkB.loads, ElementsAre("video", "video", "rewardedVideo"));
    kestrel.OnInitializationFailed(netb::InitializationError::INTERNAL_ERROR, "down");
    EXPECT_TRUE(log.Contains("QV_Kestrel Ads Initialization Failed: INTERNAL_ERROR - down"));
}

TEST_F(KestrelTest, OnlyItsOwnPlacementsRaiseTheFlags) {
    kestrel.OnAdLoaded("banner");
    // Placement names are matched exactly, so the capital letter makes this a foreign placement.
    kestrel.OnAdLoaded("Video");
    EXPECT_FALSE(kestrel._isInterLoaded);
    EXPECT_FALSE(kestrel.IsRewardVideoAvaiable());
    kestrel.OnAdLoaded("rewardedVideo");
    EXPECT_TRUE(kestrel.IsRewardVideoAvaiable());
}

// Both kinds: a video once shown is used up, so the next request must not show it again.
TEST_F(KestrelTest, ASecondShowWhileTheFirstVideoIsUpAnswersFalseAndLoads) {
    for (const std::string placement : {"video", "rewardedVideo"}) {
        SCOPED_TRACE(placement);
        auto show = [&] { return placement == "video" ? kestrel.ShowNormalVideo() : kestrel.ShowRewardVideo(); };
        Ready();
        // Ready() empties only the load list, so the first pass would leave its show here.
        networkB.shows.clear();
        EXPECT_TRUE(show());
        EXPECT_FALSE(show());
        EXPECT_THAT(networkB.shows, ElementsAre(placement));
        // One load only: it comes from the refused second show, since the first show starts none.
        EXPECT_THAT(networkB.loads, ElementsAre(placement));
    }
    EXPECT_FALSE(kestrel.IsRewardVideoAvaiable());
}

// One way for a video to end and what the adapter must report. An interstitial gives one close and
// no reward answer; a rewarded video gives one answer and no close.
struct EndCase {
    const char* name;
    const char* placement;
    bool fails;  // the SDK reports a show failure instead of a completion
    // Not read when fails is true.
    ShowCompletionState state;
    int closes;
    std::vector<bool> rewards;
};

class KestrelEnd : public KestrelTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(KestrelEnd, EveryShownVideoEndsItsRequestOnceWithTheMusicBackAndLoadsTheNext) {
    const EndCase& c = GetParam();
    Ready();
    ASSERT_TRUE(std::string(c.placement) == "video" ? kestrel.ShowNormalVideo() : kestrel.ShowRewardVideo());
    kestrel.OnShowStart(c.placement);
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    // A click must leave no mark: the counts below are the same as for an end without one.
    kestrel.OnShowClick(c.placement);
    if (c.fails)
        kestrel.OnShowFailure(c.placement, netb::ShowError::VIDEO_PLAYER_ERROR, "broken");
    else
        kestrel.OnShowComplete(c.placement, c.state);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
    EXPECT_EQ(reports.closes, c.closes);
    EXPECT_EQ(reports.rewards, c.rewards);
    // Ready() emptied the list, so this single entry is the load started by the end of the video.
    EXPECT_THAT(networkB.loads, ElementsAre(c.placement));
}

// Only COMPLETED on the rewarded placement grants the reward; skipped, unknown and failed all
// answer false, so the waiting request still gets its answer.
INSTANTIATE_TEST_SUITE_P(Ways, KestrelEnd,
                         ::testing::Values(
                             EndCase{"InterCompleted", "video", false, ShowCompletionState::COMPLETED, 1, {}},
                             EndCase{"InterSkipped", "video", false, ShowCompletionState::SKIPPED, 1, {}},
                             EndCase{"InterUnknown", "video", false, ShowCompletionState::UNKNOWN, 1, {}},
                             EndCase{"InterShowFailed", "video", true, ShowCompletionState::UNKNOWN, 1, {}},
                             EndCase{"RewardCompleted", "rewardedVideo", false, ShowCompletionState::COMPLETED, 0, {true}},
                             EndCase{"RewardSkipped", "rewardedVideo", false, ShowCompletionState::SKIPPED, 0, {false}},
                             EndCase{"RewardUnknown", "rewardedVideo", false, ShowCompletionState::UNKNOWN, 0, {false}},
                             EndCase{"RewardShowFailed", "rewardedVideo", true, ShowCompletionState::UNKNOWN, 0, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pawpath::test

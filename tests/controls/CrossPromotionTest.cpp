/*
 * Checks the paging of a strip of promotion entries on two levels, and the button that opens an
 * entry's store page. The pure stepping function is tested first with plain numbers. Then a strip
 * built from real objects is stepped through simulated time, and each change of its centred entry
 * is recorded with the moment it came. Waits run on unscaled time, so the expected moments are
 * counted from the engine's start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/CenterOnChild.h"
#include "screens/CrossPromotionButton.h"
#include "screens/CrossPromotionController.h"
#include "screens/CrossPromotionPager.h"

namespace pawpath::testing {
namespace {

// The factor is taken by value but handed to the pager by reference, so a turn carries over to the
// next step without touching the caller's table.
std::vector<int> Pages(int start, int count, int factor, int steps) {
    std::vector<int> shown;
    int position = start;
    for (int i = 0; i < steps; ++i) {
        position = NextPromotionEntry(position, count, factor);
        shown.push_back(position);
    }
    return shown;
}

TEST(CrossPromotionPager, RunsBackAndForthAcrossTheStrip) {
    struct Case {
        int start, count, factor;
        std::vector<int> expected;
    };
    // For start 2 of 4 going backwards: 2 steps to 1 and 0, turns there, climbs to 1, 2 and 3,
    // then turns again to 2.
    const Case cases[] = {
        {0, 3, 1, {1, 2, 1, 0, 1, 2}},
        {0, 2, 1, {1, 0, 1, 0}},
        {2, 4, -1, {1, 0, 1, 2, 3, 2}},
        {3, 4, 1, {2, 1, 0, 1}},   // at the end going forward: turns round at once
        {-1, 3, 1, {0, 1, 2}},     // the centred entry is not in the strip: start at the first
        {-1, 3, -1, {0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pages(c.start, c.count, c.factor, static_cast<int>(c.expected.size())), c.expected)
            << "start " << c.start << " of " << c.count << ", direction " << c.factor;
}

TEST(CrossPromotionPager, KeepsTheTurnedDirection) {
    int factor = 1;
    // Going forward from the last entry, 2 of 3, would leave the strip, so the direction flips and
    // the result is 1.
    EXPECT_EQ(NextPromotionEntry(2, 3, factor), 1);
    EXPECT_EQ(factor, -1);
    EXPECT_EQ(NextPromotionEntry(0, 3, factor), 1);
    EXPECT_EQ(factor, 1);
}

class PromotionStrip : public HeadlessGame {
protected:
    static constexpr float kStep = 0.05f;

    // The controller is added last, when the centring component and the entries are already in
    // place.
    CrossPromotionController& MakeStrip(int entries) {
        GameObject& strip = GameObject::Create("CrossPromotion");
        strip.AddComponent<CenterOnChild>();
        for (int i = 0; i < entries; ++i)
            GameObject::Create("Promo_0" + std::to_string(i + 1), &strip).AddComponent<Widget>();
        return strip.AddComponent<CrossPromotionController>();
    }
    // The entry index each time the centred entry changes, over `seconds`, with the time each change came.
    std::vector<int> Watch(CrossPromotionController& strip, float seconds, std::vector<double>* at = nullptr) {
        std::vector<int> centred;
        // The target held on entry is the baseline and is not reported. A new strip must therefore
        // have its first entry centred before the first step, or the lists below would begin with
        // 0.
        const GameObject* last = strip.CurrentTarget.Get();
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
            engine.Step(kStep);
            if (strip.CurrentTarget.Get() == last) continue;
            last = strip.CurrentTarget.Get();
            // A target outside the list adds a time but no index, so the two results would then
            // differ in length.
            for (std::size_t k = 0; k < strip.ListGames.size(); ++k)
                if (strip.ListGames[k].Get() == last) centred.push_back(static_cast<int>(k));
            if (at) at->push_back(Time::UnscaledElapsed());
        }
        return centred;
    }
};

TEST_F(PromotionStrip, PagesBackAndForthEveryFiveRealSeconds) {
    auto& strip = MakeStrip(3);
    Time::SetTimeScale(0);  // paused game: the strip still pages
    std::vector<double> at;
    // Pages come at 5, 10, 15, 20, 25 and 30 s. The extra second leaves room for a late frame but
    // not for a seventh page.
    EXPECT_EQ(Watch(strip, 31, &at), (std::vector<int>{1, 2, 1, 0, 1, 2}));
    ASSERT_EQ(at.size(), 6u);
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 5.0 * double(i + 1), kStep + 1e-6) << i;
    EXPECT_EQ(strip.CenterOnChild->CenteredIndex(), 2) << "the pager centres through the centring component";
}

TEST_F(PromotionStrip, ShowingAgainStartsAFreshWait) {
    auto& strip = MakeStrip(3);
    Watch(strip, 7);  // paged once, at 5 s
    strip.GetGameObject().SetActive(false);
    Watch(strip, 1);
    strip.GetGameObject().SetActive(true);
    std::vector<double> at;
    // The window runs from 8 to 13.5 s. A wait that had kept its old beat would page at 10 s and
    // fail the time check.
    EXPECT_EQ(Watch(strip, 5.5f, &at), std::vector<int>{2});
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 8 + 5, kStep + 1e-6) << "5 s after it was shown again, not on the old beat";
}

TEST_F(PromotionStrip, FollowsThePlayersSwipe) {
    auto& strip = MakeStrip(4);
    Watch(strip, 1);
    strip.CenterOnChild->CenterOnIndex(3);  // as a swipe to the last entry reports it
    EXPECT_EQ(strip.CurrentTarget.Get(), strip.ListGames[3].Get());
    // The swipe at 1 s does not restart the wait: the page still falls at 5 s, inside this window
    // that ends at 5.5 s. A fresh wait would end at 6 s.
    EXPECT_EQ(Watch(strip, 4.5f), std::vector<int>{2}) << "from the swiped-to entry, turned round at the end";
}

TEST_F(PromotionStrip, FewerThanTwoEntriesIsOneErrorAndAStillStrip) {
    Log::Capture log;
    auto& single = MakeStrip(1);
    auto& empty = MakeStrip(0);
    // Both strips live in the same engine, so these 11 s also pass for the empty one. That spans
    // two waits, enough for a repeated error to show in the count.
    EXPECT_TRUE(Watch(single, 11).empty());
    EXPECT_TRUE(Watch(empty, 1).empty());
    EXPECT_EQ(single.CurrentTarget.Get(), single.ListGames[0].Get());
    EXPECT_EQ(log.Count("CrossPromotionController: 'CrossPromotion' has 1 entries, at least 2 are needed; the "
                        "strip stays still"),
              1);
    EXPECT_TRUE(log.ContainsError("CrossPromotionController: 'CrossPromotion' has 0 entries, at least 2 are "
                                  "needed; the strip stays still"));
}

TEST_F(PromotionStrip, ButtonOpensItsStorePageWithAClick) {
    // Creates the sound manager before the frame below, in which its pool is made. The click needs
    // that pool.
    Sound();
    auto& card = GameObject::Create("Promo_01").AddComponent<CrossPromotionButton>();
    std::vector<std::string> opened;
    // Replaces the real opener, so the test sees the address and nothing leaves the process.
    card.openLink = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    card._linkStoreAndroid = "com.pawpath.bubblereef";
    Steps(1);
    card.OnClick();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.pawpath.bubblereef"});
    EXPECT_EQ(EffectsPlaying(), 1);

    Log::Capture log;
    card._linkStoreAndroid = "com.pawpath.bubblereef&x=1";
    card.OnClick();
    EXPECT_EQ(opened.size(), 1u) << "a bad identifier opens nothing";
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace pawpath::testing

/*
 * Checks a pager that brings one of its child pages to the centre, by call or by drag. Three pages
 * stand 300 apart, and a button on page 0 shows whether a press counts as a click or as a drag.
 * Moves are sprung over several frames, so tests call Settle before reading final positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CenterOnChild.h"

namespace pawpath::testing {
namespace {

class PagerTest : public UiTest {
protected:
    // The pager is a member with an initialiser, so it exists before this body adds pages to it.
    PagerTest() {
        pager.spacing = 300;
        for (int i = 0; i < 3; ++i) pages.push_back(&Make<Widget>("page", {200, 200}, &pager.GetGameObject()));
        link = &Make<Button>("link", {100, 100}, &pages[0]->GetGameObject());
        link->onClick.Set([this] { ++clicks; });
        pager.onCenter.Set([this](GameObject& page) { centred.push_back(&page); });
        Frame();
    }

    // Springs run on unscaled time for springSeconds.
    void Settle() { Frames(20); }
    float PageX(int i) const { return CentreOf(*pages[std::size_t(i)]).x; }

    CenterOnChild& pager = Make<CenterOnChild>("pager", {600, 300});
    std::vector<Widget*> pages;
    Button* link = nullptr;  // on page 0
    std::vector<GameObject*> centred;
    int clicks = 0;
};

TEST_F(PagerTest, CenterOnSpringsToThePageAndRaisesTheNotification) {
    EXPECT_FLOAT_EQ(PageX(1), 300);
    pager.CenterOn(pages[2]->GetGameObject());
    // The notification comes with the call itself, before any frame has moved the pages.
    EXPECT_EQ(centred, (std::vector<GameObject*>{&pages[2]->GetGameObject()}));
    EXPECT_TRUE(pager.Springing());
    Frames(5);
    EXPECT_GT(pager.Scroll(), 0);
    // Page 2 rests at a scroll of 2 × 300 = 600, so a value in between shows the spring on its
    // way.
    EXPECT_LT(pager.Scroll(), 600);
    Settle();
    EXPECT_FALSE(pager.Springing());
    EXPECT_NEAR(PageX(2), 0, 1e-3);
    EXPECT_EQ(pager.Centered(), &pages[2]->GetGameObject());

    pager.Next();  // at the end: stays
    EXPECT_EQ(pager.CenteredIndex(), 2);
    pager.Previous();
    Settle();
    EXPECT_NEAR(PageX(1), 0, 1e-3);
}

TEST_F(PagerTest, ADragPagesOnWhenItGoesFarEnough) {
    struct Case {
        float drag;  // design pixels, negative to the left
        int page;
    };
    // Each drag starts from the page the last one left: 30 pixels is too short to turn a page, 80
    // is enough, and -900 from page 1 stops at the last page.
    const Case cases[] = {{-30, 0}, {-80, 1}, {-200, 2}, {30, 2}, {80, 1}, {-900, 2}};
    for (const Case& c : cases) {
        Frame({Down({0, 0}), Move({c.drag / 2, 0}), Move({c.drag, 0}), Up({c.drag, 0})});
        Settle();
        EXPECT_EQ(pager.CenteredIndex(), c.page) << c.drag;
        EXPECT_NEAR(PageX(c.page), 0, 1e-3) << c.drag;
    }
}

TEST_F(PagerTest, ATapOnAPageButtonClicksItAndADragAcrossItPagesInstead) {
    Tap(CentreOf(*link));
    EXPECT_EQ(clicks, 1);

    Frame({Down(CentreOf(*link)), Move({-100, 0}), Up({-100, 0})});
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pager.CenteredIndex(), 1);

    // Now page 0 is left of the pager's window and clipped away: its button takes no press.
    pager.CenterOnIndex(2, false);
    Frame();
    // The pager is 600 wide and centred, so its left edge is at -300; the button must be beyond it
    // for the next tap to prove anything.
    EXPECT_LT(CentreOf(*link).x, -300);
    Tap(CentreOf(*link));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pawpath::testing

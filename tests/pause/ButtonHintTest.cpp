// The hint control's view: the stored count or the video mark, following every change of the
// stock while it is shown and none while it is hidden.
#include <gmock/gmock.h>

#include "ScreensTestKit.h"
#include "core/CommonDefine.h"
#include "platform/ui/Label.h"
#include "screens/HintButton.h"

namespace pawpath::test {
namespace {

// Holds a pointer to the hint control that the scene owns, and reads its label and video mark
// afresh on each call.
class ButtonHintTest : public ScreensTest {
protected:
    // Called by each test instead of from SetUp, so a test can set the stock before the control
    // starts. A failed assertion here leaves only Build, not the test that called it.
    void Build() {
        Play([this] {
            HintButtonParts parts = BuildHintButton(GameObject::Create("UI"), 10);
            counter = &parts.counter;
        });
        ASSERT_NE(counter, nullptr);
    }
    const Label& Number() const { return *counter->_lblHintNumber; }
    bool NumberShown() const { return Shown(&counter->_lblHintNumber->GetGameObject()); }
    bool VideoShown() const { return Shown(counter->_videoIcon.Get()); }
    void SetHintControlShown(bool shown) { counter->GetGameObject().SetActive(shown); }

    ButtonHint* counter = nullptr;
};

TEST_F(ButtonHintTest, ShowsTheSavedCountWhenItStarts) {
    CommonDefine::SetTotalHints(4);
    Build();
    EXPECT_EQ(Number().Text(), "4");
    EXPECT_TRUE(NumberShown());
    EXPECT_FALSE(VideoShown());
}

TEST_F(ButtonHintTest, FollowsEveryChangeOfTheStockWhileShown) {
    struct Case {
        int count;
        bool number;  // else the video mark
    };
    Build();
    // Zero and negative counts both show the video mark, though the hidden label's text still
    // follows the count, down to "-2". Ending on 12 proves the number comes back after the mark.
    for (const Case& c : {Case{3, true}, Case{1, true}, Case{0, false}, Case{-2, false}, Case{12, true}}) {
        CommonDefine::SetTotalHints(c.count);
        EXPECT_EQ(Number().Text(), std::to_string(c.count));
        EXPECT_EQ(NumberShown(), c.number) << c.count;
        EXPECT_EQ(VideoShown(), !c.number) << c.count;
    }
}

TEST_F(ButtonHintTest, AHiddenControlStopsListeningAndReadsTheStockAgainWhenShown) {
    CommonDefine::SetTotalHints(2);
    Build();
    // Compared as a difference, so other listeners on UpdateHint do not matter.
    const int listenersWhileShown = CommonDefine::UpdateHint.Count();
    SetHintControlShown(false);
    EXPECT_EQ(CommonDefine::UpdateHint.Count(), listenersWhileShown - 1);

    CommonDefine::SetTotalHints(0);
    EXPECT_EQ(Number().Text(), "2") << "hidden: not following";
    // No change is announced at this point, so the control must read the stock itself when it
    // becomes active: it finds 0 and swaps the number for the video mark.
    SetHintControlShown(true);
    EXPECT_EQ(CommonDefine::UpdateHint.Count(), listenersWhileShown);
    EXPECT_FALSE(NumberShown()) << "shown again: the stock as it is now";
    EXPECT_TRUE(VideoShown());
    // A further change shows that the control is listening again and did not just refresh once.
    CommonDefine::SetTotalHints(5);
    EXPECT_EQ(Number().Text(), "5");
}

}  // namespace
}  // namespace pawpath::test

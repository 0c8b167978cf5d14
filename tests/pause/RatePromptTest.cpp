// The rate prompt: one show event per scene, and the saved flag that only rating clears.
#include <gmock/gmock.h>

#include "ScreensTestKit.h"
#include "core/CommonDefine.h"
#include "screens/RatePrompt.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RatePromptTest : public ScreensTest {
protected:
    void SetUp() override {
        Play([this] { prompt = &BuildRatePrompt(GameObject::Create("UI")).GetGameObject(); });
        ASSERT_NE(prompt, nullptr);
    }
    void ShowPrompt() {
        prompt->SetActive(true);
        Frames(1);
    }

    GameObject* prompt = nullptr;
};

TEST_F(RatePromptTest, TellsOfTheFirstShowingInItsSceneOnly) {
    Frames(2);
    EXPECT_THAT(ScreenEvents(), IsEmpty()) << "built hidden";
    ShowPrompt();
    prompt->SetActive(false);
    Frames(1);
    ShowPrompt();
    // Two showings with a hiding between them must leave one entry: ElementsAre matches the whole
    // list, so a second Rate_Us_Show would fail.
    EXPECT_THAT(ScreenEvents(), ElementsAre("Rate_Us_Show"));
}

TEST_F(RatePromptTest, RatingClearsTheFlagForGoodAndCancellingKeepsIt) {
    struct Case {
        const char* control;
        const char* event;
        bool flagAfter;
    };
    // Cancel has to come first. It leaves the flag true, while Rate clears it and nothing here
    // sets it again, so in the other order Cancel's row would find false.
    for (const Case& c : {Case{"Panel/Cancel", "Rate_Us_Rate_Cancel", true},
                          Case{"Panel/Rate", "Rate_Us_Rate_Touched", false}}) {
        ShowPrompt();
        // The first round's showing records Rate_Us_Show, which would otherwise stand before the
        // click's own event and fail the exact match below.
        analytics.events.clear();
        Click(*prompt, c.control);
        EXPECT_THAT(ScreenEvents(), ElementsAre(c.event));
        EXPECT_EQ(CommonDefine::ShouldRecommendRate(), c.flagAfter) << c.control;
        EXPECT_FALSE(prompt->ActiveSelf()) << "the prompt hides itself";
    }
}

}  // namespace
}  // namespace pawpath::test

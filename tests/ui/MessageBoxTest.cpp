/*
 * Checks that a message box blocks presses to the widgets below it while the game keeps updating,
 * and that boxes stack and outlive a scene change. A large button lies under the boxes and counts
 * its clicks, which shows whether a press got through. Boxes are closed by tapping their OK
 * button, as a player would.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"

namespace pawpath::testing {
namespace {

class FrameCounter : public Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

class MessageBoxTest : public UiTest {
protected:
    // The graphics scope is built from raw pointers to the display and the resources, so those two
    // are made first.
    void SetUp() override {
        display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
        ASSERT_NE(display, nullptr);
        resources = std::make_unique<sdl::Resources>(display.get(), nullptr);
        graphics = std::make_unique<ScopedGraphics>(display.get(), resources.get(), nullptr);
        under.onClick.Set([this] { ++underClicks; });
    }
    // Ends the graphics scope while the display and resources it was given still exist.
    void TearDown() override { graphics.reset(); }

    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Resources> resources;
    std::unique_ptr<ScopedGraphics> graphics;
    // Can be made in a member initialiser because the base fixture, with its engine, is
    // constructed first. It reaches 650 up from the centre, so a tap at (0, 500) falls on it.
    Button& under = Make<Button>("under", {700, 1300});
    int underClicks = 0;
};

TEST_F(MessageBoxTest, ShowsWithoutStoppingTheGameAndClosesWithOk) {
    auto& counter = GameObject::Create("counter").AddComponent<FrameCounter>();
    int closed = 0;
    MessageBox& box = MessageBox::Show("No connection", "Please check your network.");
    box.onClosed.Set([&] { ++closed; });
    EXPECT_EQ(MessageBox::OpenCount(), 1);
    EXPECT_EQ(box.titleLabel->Text(), "No connection");
    EXPECT_EQ(box.textLabel->Text(), "Please check your network.");
    ASSERT_TRUE(box.okButton);
    EXPECT_EQ(box.okButton->SpriteName(), "Btn_OK");

    Frames(5);
    EXPECT_EQ(counter.frames, 5);  // the game runs on behind the box

    Tap({0, 500});  // the dimmed screen takes presses: nothing underneath is clicked
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(MessageBox::OpenCount(), 1);

    Tap(CentreOf(*box.okButton));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(MessageBox::OpenCount(), 0);
    // The count drops within the tap's own frame; the object is looked up one frame later.
    Frame();
    EXPECT_EQ(FindObjectOfType<MessageBox>(), nullptr);
    Tap({0, 500});
    EXPECT_EQ(underClicks, 1);
}

TEST_F(MessageBoxTest, ASecondBoxOpensOverTheFirstAndBothSurviveASceneLoad) {
    SceneManager::Register("Next", [] { GameObject::Create("next"); });
    MessageBox& first = MessageBox::Show("First", "one");
    MessageBox& second = MessageBox::Show("Second", "two");
    EXPECT_GT(second.okButton->depth, first.okButton->depth);
    SceneManager::LoadScene("Next");
    Frame();
    EXPECT_EQ(MessageBox::OpenCount(), 2);

    Tap(CentreOf(*second.okButton));  // the same place on both boxes: the top one takes it
    // Gives the closed box a frame to go, so that the search below can find just the first one.
    Frame();
    EXPECT_EQ(MessageBox::OpenCount(), 1);
    EXPECT_EQ(FindObjectOfType<MessageBox>(), &first);
}

}  // namespace
}  // namespace pawpath::testing

/*
 * Checks how a frame's input events become the pointer state that game code reads through
 * Pointer's static calls. PointerInput takes in the events once per frame, and the reads that
 * follow reflect that frame. Further tests cover world positions, presses taken by widgets, and
 * events injected into the input queue.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Camera.h"
#include "platform/sdl/Display.h"
#include "platform/ui/Button.h"

namespace pawpath::testing {
namespace {

// Takes raw screen pixels, unlike the fixture's helpers, which convert from canvas points.
sdl::InputEvent Event(sdl::InputType type, float x, float y) {
    sdl::InputEvent e;
    e.type = type;
    e.position = {x, y};
    return e;
}

TEST(Pointer, DownHeldAndUpFollowTheFramesEvents) {
    PointerInput pointer;
    struct Step {
        std::vector<sdl::InputEvent> events;
        bool down, held, up;
    };
    // Down and up last for one frame, while held stays on across frames without events. In the
    // last step a press and release share a frame: both edges are reported and held is false, so a
    // quick tap is not lost.
    const Step steps[] = {
        {{}, false, false, false},
        {{Event(sdl::InputType::PointerDown, 10, 20)}, true, true, false},
        {{Event(sdl::InputType::PointerMove, 30, 40)}, false, true, false},
        {{}, false, true, false},
        {{Event(sdl::InputType::PointerUp, 50, 60)}, false, false, true},
        {{}, false, false, false},
        {{Event(sdl::InputType::PointerDown, 1, 2), Event(sdl::InputType::PointerUp, 3, 4)}, true, false, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Applied for empty frames too, since that is what clears the previous frame's down and
        // up.
        pointer.ApplyFrame(s.events);
        EXPECT_EQ(Pointer::GetDown(), s.down) << "step " << i;
        EXPECT_EQ(Pointer::Held(), s.held) << "step " << i;
        EXPECT_EQ(Pointer::GetUp(), s.up) << "step " << i;
        ++i;
    }
    EXPECT_EQ(Pointer::ScreenPosition(), (Vec2{3, 4}));
}

TEST(Pointer, WorldPositionGoesThroughTheMainCamera) {
    Engine engine;
    PointerInput pointer;
    pointer.SetScreenSize(750, 1334);
    auto& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
    camera.orthographicSize = 6.67f;
    pointer.ApplyFrame(std::vector{Event(sdl::InputType::PointerDown, 475, 467)});
    // A half height of 6.67 units over 667 pixels gives 100 pixels per unit. From the centre (375,
    // 667), the press is 100 right and 200 up, which is (1, 2).
    EXPECT_NEAR(Pointer::WorldPosition().x, 1, 1e-4);
    EXPECT_NEAR(Pointer::WorldPosition().y, 2, 1e-4);
    camera.GetTransform().SetPosition({-1, 0, -10});
    // No new events were applied, so the position is worked out from the camera when it is read.
    EXPECT_NEAR(Pointer::WorldPosition().x, 0, 1e-4);
}

class PointerOverUi : public UiTest {};

TEST_F(PointerOverUi, APressTakenByAWidgetIsMarkedForTheWorld) {
    Button& button = Make<Button>("button", {200, 100});
    Frame({Down(CentreOf(button))});
    EXPECT_TRUE(Pointer::GetDown());
    EXPECT_TRUE(Pointer::OverUI());
    Frame({Up(CentreOf(button))});
    EXPECT_TRUE(Pointer::GetUp());
    EXPECT_TRUE(Pointer::OverUI());  // the release belongs to the same press
    // This point is far above the button, whose half height is 50, and a new press is judged
    // afresh.
    Frame({Down({0, 400})});
    EXPECT_TRUE(Pointer::GetDown());
    EXPECT_FALSE(Pointer::OverUI());
}

// Bots and tests press the way a player does: the injected event goes through SDL's queue and
// comes out of the next poll with real input.
TEST(Pointer, InjectedPressesArriveThroughTheSamePollAsRealInput) {
    auto display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
    ASSERT_NE(display, nullptr);
    sdl::Input input(*display);
    PointerInput pointer;
    input.InjectPointer(sdl::InputType::PointerDown, {100, 200});
    pointer.ApplyFrame(input.Poll());
    EXPECT_TRUE(Pointer::GetDown());
    EXPECT_EQ(Pointer::ScreenPosition(), (Vec2{100, 200}));
    input.InjectPointer(sdl::InputType::PointerUp, {110, 210});
    pointer.ApplyFrame(input.Poll());
    EXPECT_TRUE(Pointer::GetUp());
    EXPECT_FALSE(Pointer::Held());
}

}  // namespace
}  // namespace pawpath::testing

/*
 * Feeds pointer events to two buttons and counts the calls to their click handlers. The tests
 * follow a press from the touch to the release: which button takes it, how it looks while held,
 * and when it ends in a click. They also remove buttons and handler owners at awkward moments to
 * show that no call reaches them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"

namespace pawpath::testing {
namespace {

// A component, so that a handler can be bound to an owner whose game object is then destroyed.
class Listener : public Component {
public:
    int clicks = 0;
    void Clicked() { ++clicks; }
};

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        SetScreen(1080, 1920);
        button.onClick.Set([this] { ++clicks; });
        // Moved 300 units away, so the two rectangles do not overlap: this one covers 250 to 350,
        // the first one -50 to 50.
        other.offset = {0, 300};
    }
    Button& button = Make<Button>("button", {200, 100});
    Button& other = Make<Button>("other", {200, 100});
    int clicks = 0;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInsideTheSameButton) {
    // The edge point lies just within the half sizes of 100 and 50; the outside point falls in the
    // gap between the two buttons.
    const Vec2 in = CentreOf(button), edge{95, 45}, out{0, 200}, onOther = CentreOf(other);
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", {in, in}, 1},
        {"released near the edge, still inside", {in, edge}, 1},
        {"released outside", {in, out}, 0},
        {"dragged out and back in", {in, out, in}, 1},
        {"pressed outside, released inside", {out, in}, 0},
        {"pressed on another button, released here", {onOther, in}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        std::vector<sdl::InputEvent> events{Down(c.path.front())};
        // Handles just the points between the first and the last. For in, out, in the events are
        // down, move out, move in, up; a path of two points skips this loop.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) events.push_back(Move(c.path[i]));
        events.push_back(Move(c.path.back()));
        events.push_back(Up(c.path.back()));
        Frame(events);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, WhileHeldOverItTheButtonShrinksAndTheClickComesOnRelease) {
    const Vec2 in = CentreOf(button);
    Frame({Down(in)});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_NEAR(button.CanvasBounds().Width(), 200 * Button::kPressedScale, 1e-3);
    EXPECT_EQ(clicks, 0);
    // Leaving the button drops the pressed look but not the press itself, so coming back and
    // releasing below still clicks.
    Frame({Move({0, 200})});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_NEAR(button.CanvasBounds().Width(), 200, 1e-3);
    Frame({Move(in), Up(in)});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button.CanvasBounds().Width(), 200, 1e-3);
}

TEST_F(ButtonTest, TheTopmostButtonTakesThePress) {
    int below = 0;
    other.offset = {};
    other.depth = -1;
    other.onClick.Set([&] { ++below; });
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);

    other.depth = 1;
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 1);

    // A hidden, disabled or not interactable button takes nothing.
    other.interactable = false;
    Tap(CentreOf(button));
    // The tap falls through to the button underneath instead of being swallowed by the one on top.
    EXPECT_EQ(clicks, 2);
    // Made interactable again first, so that the inactive object alone is what lets the next tap
    // through.
    other.interactable = true;
    other.GetGameObject().SetActive(false);
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, DestroyedButtonsAndDestroyedOwnersAreNeverCalled) {
    // Destroyed between the press and the release.
    Frame({Down(CentreOf(button))});
    GameObject::Destroy(&button.GetGameObject());
    Frame();
    // The button reference is no longer usable here, so its former centre is written out.
    Frame({Up({0, 0})});
    EXPECT_EQ(clicks, 0);

    // A handler held for an owner that is gone.
    auto& owner = GameObject::Create("listener").AddComponent<Listener>();
    other.onClick.Set(&owner, &Listener::Clicked);
    Tap(CentreOf(other));
    EXPECT_EQ(owner.clicks, 1);
    GameObject::DestroyImmediate(&owner.GetGameObject());
    EXPECT_FALSE(other.onClick);
    Tap(CentreOf(other));  // nothing to call, and nothing breaks
}

}  // namespace
}  // namespace pawpath::testing

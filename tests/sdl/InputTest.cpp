/*
 * Feeds mouse, finger, window and keyboard events into SDL's queue, or pointers straight into
 * Input, and checks what Poll turns them into. Poll brings several sources down to one pointer in
 * screen pixels and passes on focus, quit and typing events in the order they came. Events are
 * handed out once, so each test pushes its whole sequence and then polls.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/Display.h"
#include "platform/sdl/Input.h"

namespace pawpath::sdl {
namespace {

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = Display::Open({.width = 750, .height = 1334, .headless = true});
        ASSERT_NE(display_, nullptr);
        input_ = std::make_unique<Input>(*display_);
        // Emptied here so that each test sees only the events it pushes.
        input_->Poll();  // whatever SDL queued at start
    }

    // SDL_PushEvent returns 1 when the event was queued; 0 means it was filtered out and a
    // negative value an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's
    // pixels.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }

    struct Seen {
        InputType type;
        float x, y;
    };
    // Copies out type and position only; events without a pointer come out at (0, 0).
    std::vector<Seen> Pointers() {
        std::vector<Seen> out;
        for (const InputEvent& e : input_->Poll()) out.push_back({e.type, e.position.x, e.position.y});
        return out;
    }
    static void ExpectSeen(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
        // Stops here when the counts differ, so the loop does not index past the shorter list.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].type, expected[i].type) << i;
            EXPECT_FLOAT_EQ(seen[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(seen[i].y, expected[i].y) << i;
        }
    }

    std::unique_ptr<Display> display_;
    // Declared after the display it was built on, so it is destroyed first.
    std::unique_ptr<Input> input_;
};

TEST_F(SdlInput, InjectedPointerComesOutInOrder) {
    input_->InjectPointer(InputType::PointerDown, {100, 200});
    input_->InjectPointer(InputType::PointerMove, {110, 210});
    input_->InjectPointer(InputType::PointerUp, {120, 220});
    ExpectSeen(Pointers(), {{InputType::PointerDown, 100, 200},
                            {InputType::PointerMove, 110, 210},
                            {InputType::PointerUp, 120, 220}});
    EXPECT_FALSE(input_->PointerHeld());
    EXPECT_TRUE(Pointers().empty());
}

// Only one pointer counts: while it is held, other presses and their moves are ignored.
TEST_F(SdlInput, FirstPointerDownIsThePrimary) {
    // The mouse holds the pointer until its release at (30, 40), so the injected press and finger
    // 7 leave no trace. Finger 3 is next, and finger 4 is ignored while it is down. On the 750 x
    // 1334 screen (0.5, 0.25) becomes (375, 333.5) and (0.4, 0.5) becomes (300, 667).
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    input_->InjectPointer(InputType::PointerDown, {500, 500});
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 4, 0.2f, 0.2f);
    Finger(SDL_FINGERMOTION, 3, 0.4f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // the same touch, echoed as a click
    Finger(SDL_FINGERUP, 3, 0.4f, 0.5f);
    ExpectSeen(Pointers(), {{InputType::PointerDown, 10, 20},
                            {InputType::PointerUp, 30, 40},
                            {InputType::PointerDown, 375, 333.5f},
                            {InputType::PointerMove, 300, 667},
                            {InputType::PointerUp, 300, 667}});
}

TEST_F(SdlInput, LosingFocusLetsGoOfThePointer) {
    input_->InjectPointer(InputType::PointerDown, {5, 6});
    // Nobody released the pointer, so Input adds a PointerUp at its last position, ahead of
    // FocusLost; otherwise the game would go on seeing it held.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ExpectSeen(Pointers(), {{InputType::PointerDown, 5, 6},
                            {InputType::PointerUp, 5, 6},
                            {InputType::FocusLost, 0, 0},
                            {InputType::Minimised, 0, 0},
                            {InputType::Restored, 0, 0},
                            {InputType::FocusGained, 0, 0},
                            {InputType::Quit, 0, 0}});
}

TEST_F(SdlInput, TypingReachesTheGameOnlyWhileTextInputIsOn) {
    auto type = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; strlcpy cuts a longer text to fit and always
        // ends it with a zero.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
    };
    auto press = [](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    };
    type("ignored");
    press(SDLK_BACKSPACE);
    // Typing while text input is off is dropped, not kept for later: the events counted below are
    // only those pushed after StartTextInput.
    EXPECT_TRUE(input_->Poll().empty());

    input_->StartTextInput();
    EXPECT_TRUE(input_->TextInputActive());
    type("N\xC3\xBC");  // "Nü": committed text stays UTF-8
    for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT, SDLK_HOME, SDLK_END, SDLK_RETURN,
                            SDLK_KP_ENTER, SDLK_a}) {
        press(key);
    }
    const auto& events = input_->Poll();
    // One text event and eight keys. The letter key gives no event, because letters arrive as
    // text; Return and the keypad's Enter both become EditKey::Enter.
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].type, InputType::Text);
    EXPECT_EQ(events[0].text, "N\xC3\xBC");
    const EditKey keys[] = {EditKey::Backspace, EditKey::Delete, EditKey::Left,  EditKey::Right,
                            EditKey::Home,      EditKey::End,    EditKey::Enter, EditKey::Enter};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(events[i + 1].type, InputType::Key);
        EXPECT_EQ(events[i + 1].key, keys[i]) << i;
    }
    input_->StopTextInput();
    // Stopping takes effect at once: text pushed afterwards is dropped again.
    type("after");
    EXPECT_TRUE(input_->Poll().empty());
}

}  // namespace
}  // namespace pawpath::sdl

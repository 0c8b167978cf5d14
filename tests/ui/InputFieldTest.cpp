/*
 * Exercises a text field with keyboard events pushed into SDL's queue and pointer events injected
 * into the input object. A helper queues its events and steps one frame; before that frame's
 * update the queue is polled and handed to the UI, which passes typing to the focused field. The
 * field's callbacks append to two lists, so the tests can check how many calls came as well as the
 * final text.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Input.h"
#include "platform/services/Device.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

namespace pawpath {
namespace {

// The whole road of real typing: SDL's text and key events, polled by sdl::Input, handed to the
// focused field in the frame's input step.
class InputFieldTest : public ::testing::Test {
protected:
    // The input needs an open display, and the UI needs the input so that gaining or losing the
    // focus can switch SDL's text input on and off.
    void SetUp() override {
        display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
        ASSERT_NE(display, nullptr);
        input = std::make_unique<sdl::Input>(*display);
        ui.SetTextInput(input.get());
        engine.SetBeforeUpdate([this] { ui.HandleEvents(input->Poll(), &pointer); });
        field = &GameObject::Create("field").AddComponent<InputField>();
        field->onChange.Set([this](const std::string& text) { changes.push_back(text); });
        field->onSubmit.Set([this](const std::string& text) { submitted.push_back(text); });
    }

    void Frame() { engine.Step(1.0f / 60); }

    // The event starts zeroed and the copy leaves out the last byte, so the text stays terminated.
    // Text too long for SDL's fixed buffer would be cut.
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
        Frame();
    }

    void Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
        Frame();
    }

    // Press and release arrive in the same frame, at a canvas point converted to screen pixels.
    void TapAt(Vec2 canvasPoint) {
        const sdl::PointF at = UICanvas::Current().ToScreen(canvasPoint);
        input->InjectPointer(sdl::InputType::PointerDown, at);
        input->InjectPointer(sdl::InputType::PointerUp, at);
        Frame();
    }
    void TapField() { TapAt(field->CanvasBounds().Center()); }

    // Declared ahead of the UI and the engine, so both are gone before the input and the display
    // they were given.
    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Input> input;
    Engine engine;
    UISystem ui;
    PointerInput pointer;
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, AClickGivesTheFocusAndTypingFillsTheField) {
    Type("ignored");
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(input->TextInputActive());

    TapField();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(input->TextInputActive());
    Type("Hel");
    Type("lo");
    EXPECT_EQ(field->Text(), "Hello");
    EXPECT_EQ(field->Caret(), 5u);
    EXPECT_EQ(changes, (std::vector<std::string>{"Hel", "Hello"}));

    TapAt({0, -500});  // a press elsewhere takes the focus away
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input->TextInputActive());
    Type("!");
    EXPECT_EQ(field->Text(), "Hello");
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretAndDeleteWholeCharacters) {
    TapField();
    Type("Hello");
    struct Step {
        SDL_Keycode key;
        const char* typed;  // typed after the key, when not null
        const char* text;
        // A byte offset, not a character count: after the two-byte letter at the end it is 6, and
        // one step left takes it to 4.
        std::size_t caret;
    };
    // The steps build on one another. Typing at the start loses its symbol codes, so just the A
    // goes in and the caret stands at 1. Moving right at the end of the text changes nothing.
    const Step steps[] = {
        {SDLK_LEFT, nullptr, "Hello", 4},      {SDLK_LEFT, nullptr, "Hello", 3},
        {SDLK_BACKSPACE, nullptr, "Helo", 2},  {SDLK_DELETE, nullptr, "Heo", 2},
        {SDLK_HOME, "[b]A[/b]", "AHeo", 1},    {SDLK_END, "\xC3\xA9", "AHeo\xC3\xA9", 6},
        {SDLK_LEFT, nullptr, "AHeo\xC3\xA9", 4}, {SDLK_DELETE, nullptr, "AHeo", 4},
        {SDLK_RIGHT, nullptr, "AHeo", 4},
    };
    for (const Step& s : steps) {
        // The key comes before the typing, so the text goes in where the key has put the caret.
        Key(s.key);
        if (s.typed) Type(s.typed);
        EXPECT_EQ(field->Text(), s.text) << SDL_GetKeyName(s.key);
        EXPECT_EQ(field->Caret(), s.caret) << SDL_GetKeyName(s.key);
    }
}

TEST_F(InputFieldTest, EnterSubmitsTheTextAndEndsTheFocus) {
    TapField();
    Type("room 7");
    Key(SDLK_RETURN);
    EXPECT_EQ(submitted, (std::vector<std::string>{"room 7"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input->TextInputActive());
    // The field has lost the focus, so a second Enter must not submit again.
    Key(SDLK_RETURN);
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(InputFieldTest, TheFocusSelectsWhatIsThereSoTypingReplacesIt) {
    // Text set from code makes no change call, which is why this word is missing from the list
    // checked at the end.
    field->SetText("Unknown");
    TapField();
    EXPECT_TRUE(field->HasSelection());
    Type("Mia");
    EXPECT_EQ(field->Text(), "Mia");
    Key(SDLK_a, KMOD_LCTRL);
    EXPECT_TRUE(field->HasSelection());
    // Deletes the whole selection in one go, seen as a single change to an empty text.
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->Text(), "");
    Type("Leo");
    Key(SDLK_a);  // a plain "a" key is typing, which arrives as text
    EXPECT_FALSE(field->HasSelection());
    TapAt({0, -500});
    TapField();  // a new focus selects again
    EXPECT_TRUE(field->HasSelection());
    EXPECT_EQ(changes, (std::vector<std::string>{"Mia", "", "Leo"}));
}

TEST_F(InputFieldTest, TheCharacterLimitCutsWhatIsTypedBeyondIt) {
    field->SetCharacterLimit(5);
    TapField();
    Type("abc");
    // Two places are left, so "de" goes in and "fg" is dropped.
    Type("defg");
    EXPECT_EQ(field->Text(), "abcde");
    Type("x");  // full: no change, no change call
    EXPECT_EQ(field->Text(), "abcde");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcde"}));
    Key(SDLK_HOME);
    Key(SDLK_DELETE);
    Type("\xC3\xA9\xC3\xA9");  // two characters of two bytes each; one fits
    // The literal is split because b, c, d and e are hex digits and would otherwise be read as
    // part of the escape before them.
    EXPECT_EQ(field->Text(), "\xC3\xA9" "bcde");
    // Lowering the limit also cuts text that is already there, again by characters: three remain,
    // in four bytes.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->Text(), "\xC3\xA9" "bc");
}

}  // namespace
}  // namespace pawpath

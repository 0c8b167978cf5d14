#pragma once
// The player's input as plain events in phone pixels. One primary pointer, like a phone's first
// finger: the left mouse button, or the first finger down (other fingers are ignored until it
// lifts). Moves are reported while the pointer is held.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/DrawTypes.h"

namespace pawpath::sdl {

class Display;

enum class InputType : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    Quit,
    Text,  // committed text while text input is on
    Key,   // an editing key while text input is on
    Back,  // Escape, or a phone's back key, while no text is being typed
};

enum class EditKey : std::uint8_t { None, Backspace, Delete, Left, Right, Home, End, Enter, SelectAll };

struct InputEvent {
    InputType type = InputType::Quit;
    PointF position{};  // pointer events
    EditKey key = EditKey::None;
    std::string text;  // UTF-8, Text events
};

class Input {
public:
    // The display (which started SDL's events) must outlive this object.
    explicit Input(const Display& display);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Takes every pending event; the list stays valid until the next Poll.
    const std::vector<InputEvent>& Poll();

    // A pointer event made up by a test or a bot (PointerDown, PointerMove or PointerUp only).
    // It joins SDL's queue and comes out of the next Poll in order with real input, through the
    // same primary-pointer rules.
    void InjectPointer(InputType type, PointF position);

    bool PointerHeld() const { return held_; }
    PointF PointerPosition() const { return position_; }

    // Typing for a text field (on screens with a keyboard, this shows it).
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const { return typing_; }

private:
    enum class Source : std::uint8_t { Mouse, Touch, Injected };
    void Press(Source source, std::int64_t finger, PointF at);
    void Drag(Source source, std::int64_t finger, PointF at);
    void Lift(Source source, std::int64_t finger, PointF at);
    void Emit(InputType type, PointF at = {});

    const Display& display_;
    std::vector<InputEvent> events_;
    bool held_ = false;
    Source source_ = Source::Mouse;
    std::int64_t finger_ = 0;
    PointF position_;
    bool typing_ = false;
};

}  // namespace pawpath::sdl

#pragma once
// The UI pass: pointer and typing for the widgets in the input step of the frame, and their
// drawing after the world.
//
// Pointer: the topmost widget that takes presses (a button, an input field, a scroller, a
// panel that blocks them) under a press takes the whole press: its drags and its release go to
// it. A press on a scroller's page that turns into a drag moves to the scroller. Typing goes to
// the focused input field. Handlers run right there, inside the input step.
// Drawing: every visible widget in order of depth (equal depths in creation order).
// The widget list is kept between frames: a steady frame allocates nothing.
#include <span>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Input.h"
#include "platform/sdl/Resources.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class InputField;
class PointerInput;

class UISystem {
public:
    static constexpr float kDragThreshold = 12;  // design pixels before a press becomes a drag

    // Installs itself as the current UI pass while alive (the previous one comes back).
    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    static UISystem* Current();

    // Where typing is switched on and off as fields gain and lose the focus; may be null.
    void SetTextInput(sdl::Input* input) { textInput_ = input; }

    // The input step: the frame's events in order. With a pointer, it is fed too, each press
    // marked with whether a widget took it.
    void HandleEvents(std::span<const sdl::InputEvent> events, PointerInput* pointer = nullptr);

    // Switched off, the widgets get no pointer and no typing (a press held then is cancelled);
    // the pointer is still fed, its presses taken by no widget. On by default.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // A press that begins within `seconds` of real time from now does nothing, neither to a widget
    // nor to the world beneath: a tap the player meant for what was on screen a moment ago (an ad
    // that just closed, a popup that just came up under the finger) does not land on what replaced
    // it. A longer hold already running is kept.
    static constexpr double kGuardSeconds = 0.35;
    void HoldPresses(double seconds = kGuardSeconds);
    bool HoldingPresses() const;
    // The same on the current UI pass, when there is one.
    static void HoldPressesNow(double seconds = kGuardSeconds);

    // Draws the widgets over what is on the canvas. With a display, scrollers clip their pages.
    void Draw(sdl::Canvas& canvas, sdl::Resources* resources, sdl::Display* display = nullptr);
    // Draws the widgets under `root`, shown or hidden, without drawing anything (see
    // Canvas::BeginPrepare): what they need is made now and held in `keep`, so a screen built
    // hidden and shown later costs nothing when it first appears looking as it does now.
    static void Prepare(GameObject& root, sdl::Canvas& canvas, sdl::Resources* resources,
                        std::vector<sdl::TexturePtr>& keep);
    int DrawnLastFrame() const { return drawn_; }

    // The topmost widget taking presses at a canvas point (nullptr when none).
    Widget* HitTest(Vec2 canvasPoint);
    Widget* Captured() const { return captured_.Get(); }
    InputField* Focused() const { return focused_.Get(); }
    // Moves the keyboard focus (nullptr: no field has it).
    void SetFocus(InputField* field);

private:
    void Collect();
    void Press(Vec2 at);
    void Drag(Vec2 at);
    void Release(Vec2 at);

    std::vector<Widget*> widgets_;
    Ref<Widget> captured_;
    Vec2 pressPoint_;
    bool dragging_ = false;
    Ref<InputField> focused_;
    sdl::Input* textInput_ = nullptr;
    UISystem* previous_;
    int drawn_ = 0;
    bool enabled_ = true;
    double holdUntil_ = -1;  // unscaled seconds
    bool swallowing_ = false;  // a press begun during a hold, until its release
};

}  // namespace pawpath

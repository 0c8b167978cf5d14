#pragma once
// The primary pointer as the game reads it: pressed this frame, held, released this frame, and
// where, in screen pixels (origin at the top-left corner, x right, y down, as SDL reports them)
// or in the world through the main camera.
//
// The app feeds it once per frame, in the input step, with the events sdl::Input::Poll returned
// (mouse and first finger alike). Bots and tests make pointer input the same way real input
// arrives: sdl::Input::InjectPointer puts the event in SDL's queue, and the next Poll hands it on
// through this path. Code without a display (unit tests) calls PointerInput::Apply directly.
#include <span>

#include "platform/engine/Math.h"
#include "platform/sdl/Input.h"

namespace pawpath {

class PointerInput {
public:
    // Installs itself as the pointer Pointer reads while alive (the previous one comes back).
    PointerInput();
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Starts a frame: forgets last frame's down and up.
    void BeginFrame();
    // One pointer event of the frame; non-pointer events are ignored. `takenByUi` tells that a
    // widget took this press (so the world under it should not react).
    void Apply(const sdl::InputEvent& event, bool takenByUi = false);
    // BeginFrame, then every event in order.
    void ApplyFrame(std::span<const sdl::InputEvent> events);
    // The screen size the world conversion uses.
    void SetScreenSize(int width, int height);

    bool Down() const { return down_; }
    bool Held() const { return held_; }
    bool Up() const { return up_; }
    bool TakenByUi() const { return takenByUi_; }
    Vec2 Position() const { return position_; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

private:
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    bool takenByUi_ = false;
    Vec2 position_;
    int width_;
    int height_;
    PointerInput* previous_;
};

// The installed pointer; everything reads as released at (0, 0) when none is installed.
class Pointer {
public:
    static bool GetDown();   // pressed during this frame
    static bool Held();      // down now
    static bool GetUp();     // released during this frame
    // The press now held (or released this frame) was taken by a UI widget.
    static bool OverUI();
    static Vec2 ScreenPosition();
    // The position on the plane z = 0 through the main camera; the camera's position when there
    // is no pointer, or (0, 0, 0) without a camera.
    static Vec3 WorldPosition();
};

}  // namespace pawpath

/*
 * Turns pointer events into per-frame state and lets game code read it through static calls.
 * BeginFrame must come before the frame's Apply calls, since it clears the flags they set. Pointer
 * reads the PointerInput installed last.
 */
#include "platform/input/Pointer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Device.h"

namespace pawpath {
namespace {

PointerInput*& Installed() {
    static PointerInput* installed = nullptr;
    return installed;
}

}  // namespace

// Each instance remembers the one it replaces, so instances must be destroyed in reverse order of
// creation.
PointerInput::PointerInput()
    : width_(Device::ScreenWidth()), height_(Device::ScreenHeight()), previous_(Installed()) {
    Installed() = this;
}

PointerInput::~PointerInput() { Installed() = previous_; }

void PointerInput::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void PointerInput::BeginFrame() {
    down_ = false;
    up_ = false;
    // Kept through the frame of the release, so OverUI still answers for the press that just
    // ended.
    if (!held_) takenByUi_ = false;
}

void PointerInput::Apply(const sdl::InputEvent& event, bool takenByUi) {
    switch (event.type) {
        case sdl::InputType::PointerDown:
            // A press and release within one frame leave both down_ and up_ set, with held_ false.
            down_ = true;
            held_ = true;
            takenByUi_ = takenByUi;
            break;
        case sdl::InputType::PointerMove: break;
        case sdl::InputType::PointerUp:
            up_ = true;
            held_ = false;
            break;
        // Returning here keeps other events from moving the pointer.
        default: return;
    }
    position_ = {event.position.x, event.position.y};
}

void PointerInput::ApplyFrame(std::span<const sdl::InputEvent> events) {
    BeginFrame();
    for (const auto& e : events) Apply(e);
}

bool Pointer::GetDown() { return Installed() && Installed()->Down(); }
bool Pointer::Held() { return Installed() && Installed()->Held(); }
bool Pointer::GetUp() { return Installed() && Installed()->Up(); }
bool Pointer::OverUI() { return Installed() && Installed()->TakenByUi(); }
Vec2 Pointer::ScreenPosition() { return Installed() ? Installed()->Position() : Vec2{}; }

Vec3 Pointer::WorldPosition() {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    const PointerInput* p = Installed();
    if (!p) return {camera->GetTransform().Position().x, camera->GetTransform().Position().y, 0};
    return camera->ScreenToWorldPoint(p->Position(), p->ScreenWidth(), p->ScreenHeight());
}

}  // namespace pawpath

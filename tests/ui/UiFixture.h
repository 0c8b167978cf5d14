#pragma once
// A fresh engine with the UI pass and the pointer fed in the frame's input step, on a screen of
// a chosen size; pointer events are made at canvas points.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/sdl/Input.h"
#include "platform/services/Device.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

namespace pawpath::testing {

class UiTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiTest() {
        engine.SetBeforeUpdate([this] {
            ui.HandleEvents(pending, &pointer);
            pending.clear();
        });
    }
    ~UiTest() override { Device::Reset(); }

    void SetScreen(int width, int height) {
        Device::SetScreenSize(width, height);
        pointer.SetScreenSize(width, height);
    }

    // One frame with these events in its input step.
    void Frame(std::vector<sdl::InputEvent> events = {}) {
        pending = std::move(events);
        engine.Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    static sdl::InputEvent At(sdl::InputType type, Vec2 canvasPoint) {
        sdl::InputEvent e;
        e.type = type;
        e.position = UICanvas::Current().ToScreen(canvasPoint);
        return e;
    }
    static sdl::InputEvent Down(Vec2 p) { return At(sdl::InputType::PointerDown, p); }
    static sdl::InputEvent Move(Vec2 p) { return At(sdl::InputType::PointerMove, p); }
    static sdl::InputEvent Up(Vec2 p) { return At(sdl::InputType::PointerUp, p); }
    static Vec2 CentreOf(const Widget& w) { return w.CanvasBounds().Center(); }

    // A press and release at the same point, in one frame.
    void Tap(Vec2 p) { Frame({Down(p), Up(p)}); }

    template <class W>
    W& Make(const char* name, Vec2 size, GameObject* parent = nullptr) {
        W& w = GameObject::Create(name, parent).AddComponent<W>();
        w.size = size;
        return w;
    }

    Engine engine;
    UISystem ui;
    PointerInput pointer;
    std::vector<sdl::InputEvent> pending;
};

}  // namespace pawpath::testing

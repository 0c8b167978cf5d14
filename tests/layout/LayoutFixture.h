#pragma once
// A fresh engine on a chosen screen size; the device goes back to its defaults afterwards.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/services/Device.h"

namespace pawpath::testing {

struct Screen {
    int width;
    int height;
};

class LayoutAdapters : public ::testing::Test {
protected:
    ~LayoutAdapters() override { Device::Reset(); }

    void UseScreen(Screen screen) { ASSERT_TRUE(Device::SetScreenSize(screen.width, screen.height)); }
    // The first frame runs every Start.
    void StartScene() { engine.Step(1.0f / 60); }

    Engine engine;
};

}  // namespace pawpath::testing

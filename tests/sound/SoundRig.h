#pragma once
// A headless sound setup for tests: SDL's dummy audio driver with a hand-moved clock, a Resources
// folder of generated clips under "Audios/", installed as the game's backend, a fresh in-memory
// store and a fresh engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Resources.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath::testing {

class SoundRig : public ::testing::Test {
protected:
    static constexpr double kEffectSeconds = 3.0;  // long enough that nothing ends during a test

    SoundRig() {
        std::filesystem::create_directories(dir_.Path() / "Audios");
        for (const char* name : {"SE_Button", "SE_Clear", "SE_Select", "BGM_01"})
            sdl::test::WriteWav(dir_.Path() / "Audios" / (std::string(name) + ".wav"), kEffectSeconds, 22050);
    }

    void SetUp() override { ASSERT_TRUE(device_.IsOpen()); }

    sdl::AudioClipPtr Clip(const std::string& name) { return resources_.LoadClip("Audios/" + name); }

    sdl::test::TempDir dir_;
    double now_ = 50.0;
    sdl::AudioDevice device_{sdl::AudioOptions{.headless = true, .frequency = 22050, .clock = [this] { return now_; }}};
    sdl::Resources resources_{dir_.Path(), nullptr, &device_};
    ScopedAudioBackend backend_{&device_, &resources_};
    ScopedSharedStore store_;
    Engine engine_;
};

}  // namespace pawpath::testing

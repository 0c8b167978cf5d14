#pragma once
// A fresh engine and store with a silent but working sound device over the game's own clips, and
// a vibration service that writes down what it was asked. Shared by the controls and title tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/CustomVibration.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Resources.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath::testing {

class RecordingVibration : public VibrationService {
public:
    void OneShot(std::int64_t durationMs, int) override { calls.push_back("one-shot " + std::to_string(durationMs)); }
    void Waveform(std::span<const std::int64_t>, std::span<const int>, int) override { calls.push_back("waveform"); }
    void Vibrate(std::int64_t durationMs) override { calls.push_back("vibrate " + std::to_string(durationMs)); }
    void Vibrate(std::span<const std::int64_t>, int) override { calls.push_back("pattern"); }
    void DefaultVibrate() override { calls.push_back("default"); }

    std::vector<std::string> calls;
};

class AudibleScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

    SoundManager& Sound() { return *SoundManager::Instance(); }
    // Effects of the pool that are playing now.
    int EffectsPlaying() {
        int n = 0;
        for (const auto& source : Sound().Pool()) n += source && source->IsPlaying() ? 1 : 0;
        return n;
    }
    bool MusicPlaying() { return Sound().musicSource && Sound().musicSource->IsPlaying(); }

    ScopedSharedStore store;
    double audioClock = 0;  // the device's playback clock; before the device, which reads it
    sdl::AudioDevice device{sdl::AudioOptions{.headless = true, .clock = [this] { return audioClock; }}};
    sdl::Resources resources{nullptr, &device};
    ScopedAudioBackend audio{&device, &resources};
    RecordingVibration vibration;
    ScopedVibrationService vibrationRoute{vibration};
    Engine engine;  // last: the scene goes before the device it plays on
};

}  // namespace pawpath::testing

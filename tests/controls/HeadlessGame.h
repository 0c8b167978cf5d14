#pragma once
// The game's backend without a window or a sound card: a fresh engine and store, a headless
// display whose pictures load from the game's own assets, a silent but working sound device, a
// vibration service that writes down what it was asked, the UI pass and the pointer fed in the
// frame's input step, and the ad mediator with analytics that writes down its events. Shared by
// the controls and title tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads/AdsvertMachine.h"
#include "ads/IAnalytics.h"
#include "core/CustomVibration.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Input.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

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

class RecordingAnalytics : public IAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, const std::string& parameter, int value) override {
        events.push_back(name + " " + parameter + "=" + std::to_string(value));
    }

    std::vector<std::string> events;
};

class HeadlessGame : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    HeadlessGame() {
        engine.SetBeforeUpdate([this] {
            ui.HandleEvents(pending, &pointer);
            pending.clear();
        });
        AdsvertMachine& ads = AdsvertMachine::CreateSelf();
        ads.SetAnalytics(&analytics);
        ads.isFirebaseInitialized = true;
    }
    ~HeadlessGame() override { Device::Reset(); }

    void Frame(std::vector<sdl::InputEvent> events = {}) {
        pending = std::move(events);
        engine.Step(kFrame);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

    static sdl::InputEvent At(sdl::InputType type, Vec2 canvasPoint) {
        sdl::InputEvent e;
        e.type = type;
        e.position = UICanvas::Current().ToScreen(canvasPoint);
        return e;
    }
    // A press and release on the middle of a widget, in one frame.
    void Tap(const Widget& widget) {
        const Vec2 p = widget.CanvasBounds().Center();
        Frame({At(sdl::InputType::PointerDown, p), At(sdl::InputType::PointerUp, p)});
    }
    static sdl::InputEvent Typed(std::string text) {
        sdl::InputEvent e;
        e.type = sdl::InputType::Text;
        e.text = std::move(text);
        return e;
    }
    static sdl::InputEvent Key(sdl::EditKey key) {
        sdl::InputEvent e;
        e.type = sdl::InputType::Key;
        e.key = key;
        return e;
    }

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
    std::unique_ptr<sdl::Display> display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
    sdl::AudioDevice device{sdl::AudioOptions{.headless = true, .clock = [this] { return audioClock; }}};
    sdl::Resources resources{display.get(), &device};
    ScopedGraphics graphics{display.get(), &resources, nullptr};
    ScopedAudioBackend audio{&device, &resources};
    RecordingVibration vibration;
    ScopedVibrationService vibrationRoute{vibration};
    RecordingAnalytics analytics;
    Engine engine;  // after the backends: the scene goes before what it plays and draws on
    UISystem ui;
    PointerInput pointer;
    std::vector<sdl::InputEvent> pending;
};

}  // namespace pawpath::testing

#pragma once
// A headless stage for the screens: an engine stepped at a fixed 1/60 s, an empty store, a silent
// sound device over the game's clips, and the ad mediator with two fake networks whose fill the
// test chooses. It records the analytics events, the scenes loaded and every CloseInterAds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsvertMachine.h"
#include "ads/IAdNetwork.h"
#include "ads/IAnalytics.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

namespace pawpath::test {

// An ad network that shows what the test loaded, one ad per load.
class FakeNetwork : public IAdNetwork {
public:
    bool ShowInterstitial() override { return Take(interstitialReady); }
    bool ShowRewardVideo() override { return Take(videoReady); }
    bool IsRewardVideoAvaiable() override { return videoReady; }

    bool interstitialReady = false;
    bool videoReady = false;

private:
    static bool Take(bool& ready) { return std::exchange(ready, false); }
};

class RecordedAnalytics : public IAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, const std::string& parameter, int value) override {
        events.push_back(name + "|" + parameter + "|" + std::to_string(value));
    }
    std::vector<std::string> events;

    // The events the game sent, without the mediator's own "Ads_" ones.
    std::vector<std::string> GameEvents() const;
    // The ad requests the mediator was asked for ("Ads_Reward", "Ads_Ending"...): its "Call_Show" events.
    std::vector<std::string> AdRequests() const;
};

// Runs the test's actions inside a frame's updates, where the game's handlers run (clicks come
// from the input step), so a scene load they ask for waits for the end of that frame.
class FrameActions : public Component {
public:
    std::vector<std::function<void()>> pending;

protected:
    void Update() override;
};

class ScreensTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    ScreensTest();
    ~ScreensTest() override;

    // Builds the test's own scene "Stage" and steps one frame; the screens leave it for the
    // stand-ins of "GameOffline" and "Title", which build nothing.
    void Play(std::function<void()> builder);
    void Frames(int count);
    // Runs `action` inside the next frame (then that frame ends).
    void InFrame(std::function<void()> action);
    // Clicks the button on the named object below `root`, inside a frame.
    void Click(GameObject& root, std::string_view path);

    // Past the interstitial time rule, so the next ending request reaches the network.
    void PassInterstitialTimeRule() { clock.Advance(1000.0); }
    // The network closes what it showed, or ends the video.
    void CloseInterstitial() { ads->CloseInterstitialAds(); }
    void FinishVideo(bool completed) { ads->RewardComplete(completed); }

    // The events the screens send, without the mediator's own "Ads_" events.
    std::vector<std::string> ScreenEvents() const;
    std::vector<std::string> AdRequests() const;  // the mediator's "Call_Show" events
    int EffectsPlaying() const;
    bool Shown(const GameObject* object) const { return object && object->ActiveInHierarchy(); }

    FakeClock clock{1'700'000'000.0};  // before the mediator, whose time rule starts at creation
    Log::Capture log;
    ScopedSharedStore store;
    double audioClock = 0;  // nothing a test plays ever ends
    sdl::AudioDevice device{sdl::AudioOptions{.headless = true, .clock = [this] { return audioClock; }}};
    sdl::Resources resources{nullptr, &device};
    ScopedAudioBackend audio{&device, &resources};
    Engine engine;  // after the device: the scene goes first
    FakeNetwork admob;
    FakeNetwork kestrel;
    RecordedAnalytics analytics;
    AdsvertMachine* ads = nullptr;
    FrameActions* actions = nullptr;
    std::vector<std::string> loads;  // scene names in the order they were built
    int closeInterAds = 0;           // CloseInterAds raised

private:
    struct CloseCounter : Object {
        int* count = nullptr;
        void OnClose() { ++*count; }
    } closeCounter_;
};

// The object at a slash-separated path of child names below `root`; null when there is none.
GameObject* FindPath(GameObject& root, std::string_view path);

}  // namespace pawpath::test

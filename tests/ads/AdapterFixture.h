#pragma once
// An engine with the sound manager, one host object for the adapter under test, and a mediator
// stand-in that counts what the adapter reports.
#include <gtest/gtest.h>

#include "ScriptedSdks.h"
#include "ads/IAdNetwork.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Log.h"

namespace pawpath::test {

struct CountingReports : IAdReports {
    void CloseInterstitialAds() override { ++closes; }
    void RewardComplete(bool value) override { rewards.push_back(value); }
    MainLoopQueue& MainLoop() override { return queue; }
    int closes = 0;
    std::vector<bool> rewards;
    MainLoopQueue queue;
};

class AdapterTest : public ::testing::Test {
protected:
    AdapterTest() { Log::SetEchoToStderr(false); }
    ~AdapterTest() override { Log::SetEchoToStderr(true); }

    // One frame of 1/60 s after the SDK's executor ran what was queued for it.
    void Frame(float dt = 1.0f / 60) {
        networkA.executor.Drain();
        engine.Step(dt);
    }
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 0.05f) Frame(0.05f);
    }
    float MusicVolume() { return SoundManager::Instance()->musicSource->Volume(); }

    Engine engine;
    GameObject& host = GameObject::Create("Ads");
    ScriptedNetworkA networkA;
    ScriptedNetworkB networkB;
    ScriptedConsent consentSdk;
    CountingReports reports;
    Log::Capture log;
};

}  // namespace pawpath::test

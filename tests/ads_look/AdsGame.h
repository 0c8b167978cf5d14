#pragma once
// What the ad tests share: the game started headless on a scene at a fixed step of 1/60 s (so a
// wait in seconds is a count of frames), and the mediator's events and device state put back after.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdsvertMachine.h"
#include "app/App.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "platform/ui/UISystem.h"

namespace pawpath::test {

inline constexpr float kFrame = 1.0f / 60;

inline Options AdsGameOptions(const std::string& scene, const std::string& dataDir, std::uint64_t seed,
                              bool eea) {
    Options o;
    o.headless = true;
    o.fixedDt = kFrame;
    o.seed = seed;
    o.scene = scene;
    o.sceneGiven = true;
    o.dataDir = dataDir;
    o.consentRegionEea = eea;
    return o;
}

// Finishes the game, if one ran, and clears what it left subscribed or set.
inline void EndAdsGame(std::unique_ptr<App>& app) {
    if (app) app->Finish();
    AdsvertMachine::CloseInterAds.Clear();
    AdsvertMachine::OnRewardvideoCallback.Clear();
    Device::Reset();
    Reachability::Reset();
    Log::SetEchoToStderr(true);
}

inline void RunSeconds(App& app, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) app.Frame();
}

// A player's tap on what just came up (or on what an ad uncovered) comes a moment later.
inline void WaitOutTapGuard(App& app) {
    for (int i = 0; i < 120 && UISystem::Current() && UISystem::Current()->HoldingPresses(); ++i) app.Frame();
}

// Frames until `ready` holds, for at most `seconds`; whether it came.
template <class Ready>
bool RunWithin(App& app, float seconds, Ready ready) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (ready()) return true;
        app.Frame();
    }
    return ready();
}

}  // namespace pawpath::test

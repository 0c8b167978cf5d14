#pragma once
// Test doubles behind the mediator's interfaces: an ad network whose fill the test chooses, and an
// analytics sink that records what it was sent.
#include <string>
#include <vector>

#include "ads/IAdNetwork.h"
#include "ads/IAnalytics.h"

namespace pawpath::test {

// NoFill: nothing loaded, show answers false. Fill: shows, and reports when the test closes it.
// FailsToOpen: the show is accepted, then the SDK reports a failure to open on its own thread,
// which reaches the mediator through the main-loop queue.
// FailsToOpenAtOnce: the show is accepted, and the SDK reports the failure on the main loop from
// inside the show call, before it returns.
enum class AdState { NoFill, Fill, FailsToOpen, FailsToOpenAtOnce };
inline const char* StateName(AdState s) {
    switch (s) {
        case AdState::NoFill: return "NoFill";
        case AdState::Fill: return "Fill";
        case AdState::FailsToOpen: return "FailsToOpen";
        case AdState::FailsToOpenAtOnce: return "FailsToOpenAtOnce";
    }
    return "?";
}
// A type value as a test name part: "2", "m7" for -7.
inline std::string TypeName(int type) { return type < 0 ? "m" + std::to_string(-type) : std::to_string(type); }

class FakeAdNetwork : public IAdNetwork {
public:
    FakeAdNetwork(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(&calls) {}

    void Connect(IAdReports& reports) { reports_ = &reports; }

    bool ShowInterstitial() override;
    bool ShowRewardVideo() override;
    bool IsRewardVideoAvaiable() override {
        if (availabilityAsks) availabilityAsks->push_back(name_);
        return reward != AdState::NoFill;
    }
    void ShowBanner(bool show) override { calls_->push_back(name_ + (show ? ".banner on" : ".banner off")); }

    // The ad on screen is over: the interstitial closes, the video ends (granted or not).
    void CloseInterstitial();
    void FinishRewardVideo(bool granted);

    AdState interstitial = AdState::NoFill;
    AdState reward = AdState::NoFill;
    int loadsStarted = 0;
    // When set, each IsRewardVideoAvaiable adds the network's name here, to see who was asked.
    std::vector<std::string>* availabilityAsks = nullptr;

private:
    bool Show(AdState& state, const char* kind, void (*failureReport)(IAdReports&));

    std::string name_;
    std::vector<std::string>* calls_;
    IAdReports* reports_ = nullptr;
};

// Events as "name" or "name|parameter|value".
class RecordingAnalytics : public IAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, const std::string& parameter, int value) override {
        events.push_back(name + "|" + parameter + "|" + std::to_string(value));
    }

    bool collecting = false;
    std::vector<std::string> events;
};

}  // namespace pawpath::test

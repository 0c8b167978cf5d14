#pragma once
// A mediator with both network slots filled by fakes, analytics up and the wall clock in the
// test's hand; a screen object that counts the two events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeAds.h"
#include "ads/AdMediator.h"
#include "platform/engine/Object.h"
#include "platform/services/Clock.h"

namespace pawpath::test {

struct CountingScreen : Object {
    int closes = 0;
    std::vector<bool> rewards;
    void OnCloseInterAds() { ++closes; }
    void OnReward(bool granted) { rewards.push_back(granted); }
};

class MediatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        admob.Connect(mediator);
        kestrel.Connect(mediator);
        mediator.InstallNetworks(&admob, &kestrel);
        mediator.SetAnalytics(&analytics);
        mediator.isFirebaseInitialized = true;
        AdMediator::CloseInterAds.Add(&screen, &CountingScreen::OnCloseInterAds);
        AdMediator::OnRewardvideoCallback.Add(&screen, &CountingScreen::OnReward);
    }
    void TearDown() override {
        AdMediator::CloseInterAds.Clear();
        AdMediator::OnRewardvideoCallback.Clear();
    }
    // Past the default time rule, so interstitial requests reach the networks.
    void PassTimeRule() { clock.Advance(1000.0); }
    // The wall clock this many seconds after the mediator was made.
    void At(double seconds) { clock.Set(kStart + seconds); }

    static constexpr double kStart = 1'700'000'000.0;
    FakeClock clock{kStart};  // before the mediator, whose clock starts at construction
    std::vector<std::string> calls;
    FakeAdNetwork admob{"A", calls};
    FakeAdNetwork kestrel{"B", calls};
    RecordingAnalytics analytics;
    AdMediator mediator;
    CountingScreen screen;
};

}  // namespace pawpath::test

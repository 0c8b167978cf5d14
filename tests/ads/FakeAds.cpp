/*
 * Implements the fake network: each show request is recorded, then answered from the state the
 * test chose, with failures reported through the connected reports object, so Connect must come
 * before any report.
 */
#include "FakeAds.h"

#include <thread>

namespace pawpath::test {

bool FakeAdNetwork::ShowInterstitial() {
    return Show(interstitial, ".inter", [](IAdReports& r) { r.CloseInterstitialAds(); });
}

bool FakeAdNetwork::ShowRewardVideo() {
    return Show(reward, ".reward", [](IAdReports& r) { r.RewardComplete(false); });
}

bool FakeAdNetwork::Show(AdState& state, const char* kind, void (*failureReport)(IAdReports&)) {
    calls_->push_back(name_ + kind);
    if (state == AdState::NoFill) {
        ++loadsStarted;
        return false;
    }
    if (state == AdState::FailsToOpen) {
        IAdReports* reports = reports_;
        // Joining makes sure the report is queued before this returns; it still runs only when the
        // test drains the main loop.
        std::thread([=] { reports->MainLoop().Post([=] { failureReport(*reports); }); }).join();
    }
    if (state == AdState::FailsToOpenAtOnce) failureReport(*reports_);
    state = AdState::NoFill;  // one ad per load, like a real network
    return true;
}

void FakeAdNetwork::CloseInterstitial() { reports_->CloseInterstitialAds(); }

void FakeAdNetwork::FinishRewardVideo(bool granted) { reports_->RewardComplete(granted); }

}  // namespace pawpath::test

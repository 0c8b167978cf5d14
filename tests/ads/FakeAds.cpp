#include "FakeAds.h"

#include <thread>

namespace pawpath::test {

bool FakeAdNetwork::ShowInterstitial() {
    calls_->push_back(name_ + ".inter");
    if (interstitial == AdState::NoFill) {
        ++loadsStarted;
        return false;
    }
    if (interstitial == AdState::FailsToOpen) {
        IAdReports* reports = reports_;
        std::thread([reports] { reports->MainLoop().Post([reports] { reports->CloseInterstitialAds(); }); }).join();
    }
    interstitial = AdState::NoFill;  // one ad per load, like a real network
    return true;
}

bool FakeAdNetwork::ShowRewardVideo() {
    calls_->push_back(name_ + ".reward");
    if (reward == AdState::NoFill) {
        ++loadsStarted;
        return false;
    }
    if (reward == AdState::FailsToOpen) {
        IAdReports* reports = reports_;
        std::thread([reports] { reports->MainLoop().Post([reports] { reports->RewardComplete(false); }); }).join();
    }
    reward = AdState::NoFill;
    return true;
}

void FakeAdNetwork::CloseInterstitial() { reports_->CloseInterstitialAds(); }

void FakeAdNetwork::FinishRewardVideo(bool granted) { reports_->RewardComplete(granted); }

}  // namespace pawpath::test

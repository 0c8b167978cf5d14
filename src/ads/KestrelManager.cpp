/*
 * Runs a cycle of load, show and reload for two placements, with one ready flag for each. A
 * finished load raises the flag, a show request takes it down, and the end of the video reports to
 * the mediator and asks for the next load. A request that finds the flag down returns false and
 * only starts a load, so no end report follows from it.
 */
#include "ads/KestrelManager.h"

#include "core/SoundManager.h"
#include "platform/services/InlineText.h"
#include "platform/services/Log.h"

namespace pawpath {

using namespace netb;

void KestrelManager::InitWithId(const std::string& Id) {
    _kestrelId = Id;
    sdk_->Initialize(_kestrelId, false, this);
}

bool KestrelManager::ShowNormalVideo() {
    if (_isInterLoaded) {
        // Lowered before Show, not after: a load reported from inside that call would otherwise
        // have its flag wiped.
        _isInterLoaded = false;
        sdk_->Show(InterId, this);
        return true;
    }
    LoadInterAds();
    return false;
}

bool KestrelManager::ShowRewardVideo() {
    if (_isRewardedLoaded) {
        _isRewardedLoaded = false;
        sdk_->Show(RewardVideoId, this);
        return true;
    }
    LoadRewardedAds();
    return false;
}

void KestrelManager::LoadInterAds() { sdk_->Load(InterId, this); }

void KestrelManager::LoadRewardedAds() { sdk_->Load(RewardVideoId, this); }

void KestrelManager::OnInitializationComplete() {
    Log::Info("QV_Kestrel Ads initialization complete.");
    LoadInterAds();
    LoadRewardedAds();
}

// No load starts from here and both flags stay as they are, so a show request that finds its flag
// down is what asks the SDK for a load.
void KestrelManager::OnInitializationFailed(InitializationError error, std::string_view message) {
    Log::Info(InlineText<256>("QV_Kestrel Ads Initialization Failed: ", Name(error), " - ", message));
}

void KestrelManager::OnAdLoaded(const std::string& placementId) {
    if (placementId == InterId)
        _isInterLoaded = true;
    else if (placementId == RewardVideoId)
        _isRewardedLoaded = true;
}

// The flag stays down; the next show request of the kind asks for a new load.
void KestrelManager::OnAdFailedToLoad(const std::string&, LoadError, std::string_view) {}

void KestrelManager::OnShowFailure(const std::string& placementId, ShowError error, std::string_view message) {
    Log::Error(InlineText<256>("QV_Kestrel Ads show failed: ", placementId, " ", Name(error), " - ", message));
    EndVideo(placementId, false);
}

// The silence lasts until EndVideo, which both the completion and the failure callback reach.
void KestrelManager::OnShowStart(const std::string&) { SoundManager::Instance()->SetMusicVolume(0); }

void KestrelManager::OnShowClick(const std::string&) {}

void KestrelManager::OnShowComplete(const std::string& placementId, ShowCompletionState state) {
    // Every state other than COMPLETED counts as not completed, so a rewarded video then reports
    // false.
    EndVideo(placementId, state == ShowCompletionState::COMPLETED);
}

void KestrelManager::EndVideo(const std::string& placementId, bool completed) {
    // Restored before the report, so the mediator's handler runs with the music volume already
    // back at 1.
    SoundManager::Instance()->SetMusicVolume(1);
    if (placementId == RewardVideoId) {
        reports_->RewardComplete(completed);
        LoadRewardedAds();
    } else {
        reports_->CloseInterstitialAds();
        LoadInterAds();
    }
}

}  // namespace pawpath

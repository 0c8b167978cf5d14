/*
 * Drives one ad network for the mediator: it starts the SDK, loads ads ahead of need and turns the
 * SDK's callbacks into log lines, retries and reports. Control runs from InitWithIds through
 * OnInitialized to RequestAds. From then on a finished load keeps the ad and hooks its events, a
 * failed one is counted, and the end of an interstitial or rewarded ad schedules the next load.
 * The ad pointers are null while nothing is held, and the failure counters set the retry delays.
 * SDK callbacks that touch the adapter hold a Ref and do nothing once it is gone.
 */
#include "ads/AdmobManager.h"

#include <algorithm>
#include <utility>

#include "core/SoundManager.h"
#include "platform/services/InlineText.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

using namespace neta;

using LogText = InlineText<256>;

// A load can fail without an error object, which gives empty text. The result only points into the
// error's message, so it must be used while that error lives, as the callers do within one log
// statement.
std::string_view ErrorText(const std::optional<AdError>& error) { return error ? error->message : std::string_view(); }

// The amount is printed in micros just as the SDK gives it, so 12000 micros in USD reads "... paid
// 12000 USD."
LogText Paid(const char* what, const AdValue& value) {
    return LogText(what, " paid ", value.valueMicros, " ", value.currencyCode, ".");
}

void SetMusicVolume(float value) { SoundManager::Instance()->SetMusicVolume(value); }

// Pairs a name with the member function it starts, so that InvokeByName can look operations up by
// text.
struct ScheduledOperation {
    std::string_view name;
    void (AdmobManager::*operation)();
};
// An operation can be scheduled only if it is listed here, spelled exactly as the callers of
// InvokeByName write it. A mismatch costs the retry or reload and leaves just an error in the log.
constexpr ScheduledOperation kScheduled[] = {
    {"RequestAds", &AdmobManager::RequestAds},
    {"RequestInterstitial", &AdmobManager::RequestInterstitial},
    {"RequestBanner", &AdmobManager::RequestBanner},
    {"RequestRewardVideo", &AdmobManager::RequestRewardVideo},
};

}  // namespace

// Clamping before the shift keeps the shift defined for negative or very large counts: 3 failures
// give 8 s, 9 give 64 s, and a negative count gives 1 s.
float RetryDelaySeconds(int failures) { return static_cast<float>(1 << std::clamp(failures, 0, 6)); }

// Stores the ids and clears the failure counters, but loads nothing itself: the first requests
// wait for the SDK's answer in OnInitialized. ListTestDevice is copied here, so it has to be
// filled before this call.
void AdmobManager::InitWithIds(const std::string& app, const std::string& inter, const std::string& banner,
                               const std::string& rewardId) {
    _appId = app;
    _interId = inter;
    _bannerId = banner;
    _rewardId = rewardId;
    _timeLoadAdsFailed = 0;
    _timeLoadBannerFailed = 0;
    _timeLoadRewardedFailed = 0;
    configuration_.emplace().testDeviceIds = ListTestDevice;
    // Gives the event a listener that does nothing, so that it is not empty when
    // RaiseCloseAppOpenAds raises it. Listeners added earlier are left alone.
    if (OnCloseAppOpenAds.Empty()) OnCloseAppOpenAds.Add(+[] {});
    // Set before Initialize, so that it already holds for the loads which OnInitialized starts.
    sdk_->SetRaiseAdEventsOnMainLoop(true);
    sdk_->Initialize([self = Ref<AdmobManager>(this)] {
        if (self) self->OnInitialized();
    });
}

void AdmobManager::OnInitialized() {
    // The configuration is used up by the first call. Should the SDK report readiness again, it is
    // rebuilt from the test device list.
    if (!configuration_) configuration_.emplace().testDeviceIds = ListTestDevice;
    sdk_->SetRequestConfiguration(std::move(*configuration_));
    // Moving from the value leaves the optional engaged, so it must be reset for the check above
    // to see that it is spent.
    configuration_.reset();
    Log::Info("qv_admob init done");
    RequestAds();
}

// The name is resolved now and not when the timer fires, so an unknown one is logged at the call.
// Each call starts its own timer; pending ones are neither merged nor replaced.
void AdmobManager::InvokeByName(std::string_view operation, float seconds) {
    for (const ScheduledOperation& s : kScheduled) {
        if (s.name != operation) continue;
        Invoke(seconds, [this, call = s.operation] { (this->*call)(); });
        return;
    }
    Log::Error(LogText("AdmobManager has no operation ", operation, " to call"));
}

void AdmobManager::Queue(void (AdmobManager::*step)()) {
    sdk_->RunOnMainLoop([self = Ref<AdmobManager>(this), step] {
        if (self) (self.Get()->*step)();
    });
}

// Loads the three kinds that InitWithIds has ids for. App-open ads are separate and need their own
// call to LoadAppOpenAd.
void AdmobManager::RequestAds() {
    RequestInterstitial();
    RequestBanner();
    RequestRewardVideo();
}

// --- Interstitial ---

void AdmobManager::RequestInterstitial() {
    // The held ad goes before the new load starts, so until the answer arrives there is nothing to
    // show and ShowInterstitital returns false.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    sdk_->LoadInterstitial(_interId, AdRequest{},
                           [self = Ref<AdmobManager>(this)](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                               if (self) self->OnInterstitialLoaded(std::move(ad), error);
                           });
}

void AdmobManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
    // An ad that arrives together with an error counts as a failed load.
    if (ad && !error) {
        Log::Info(LogText("AdmobManager_Interstitial ad loaded with response : ", ad->GetResponseInfo()));
        // A success restores the full allowance of two automatic retries.
        _timeLoadAdsFailed = 0;
        // Two loads in flight (a show request during a load): the earlier ad goes.
        if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
        interstitialAd = std::move(ad);
        RegisterInterstitialHandlers(*interstitialAd);
        return;
    }
    Log::Error(LogText("AdmobManager_interstitial ad failed to load an ad with error : ", ErrorText(error)));
    // RetryInterstitial runs later and reads the counter after the increment below. The first
    // failure finds 0, queues, and waits 2 s with the counter at 1; the second finds 1 and waits 4
    // s; the third finds 2 and queues nothing.
    if (_timeLoadAdsFailed <= 1) Queue(&AdmobManager::RetryInterstitial);
    ++_timeLoadAdsFailed;
}

void AdmobManager::RetryInterstitial() { InvokeByName("RequestInterstitial", RetryDelaySeconds(_timeLoadAdsFailed)); }

// Returns true once the ad was told to show; its end is reported later through
// CloseInterstitialAds. On false no such report follows, but a new load has been started, which is
// also how loading resumes after the automatic retries have run out.
bool AdmobManager::ShowInterstitital() {
    Log::Info("Admob_ShowInterstitital");
    if (!interstitialAd || !interstitialAd->CanShowAd()) {
        Log::Error("AdmobManager_Interstitial ad is not ready yet.");
        RequestInterstitial();
        return false;
    }
    Log::Info("AdmobManager_Showing interstitial ad.");
    // Muted before Show. AfterInterstitialFailed turns the music up again, and both the close and
    // the failure to open lead there.
    SetMusicVolume(0);
    interstitialAd->Show();
    return true;
}

// The handlers belong to the ad object, so each newly loaded ad has to be hooked up again before
// it is shown. Paid, impression, click and open events are only logged; the close and the failure
// to open carry the flow on.
void AdmobManager::RegisterInterstitialHandlers(InterstitialAd& ad) {
    const Ref<AdmobManager> self(this);
    ad.OnAdPaid = [self](AdValue value) {
        if (self) Log::Info(Paid("AdmobManager_Interstitial ad", value));
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) Log::Info("AdmobManager_Interstitial ad recorded an impression.");
    };
    ad.OnAdClicked = [self] {
        if (self) Log::Info("AdmobManager_Interstitial ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened = [self] {
        if (self) Log::Info("AdmobManager_Interstitial ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        Log::Info("AdmobManager_Interstitial ad full screen content closed.");
        self->Queue(&AdmobManager::AfterInterstitialClosed);
    };
    ad.OnAdFullScreenContentFailed = [self](AdError error) {
        if (!self) return;
        Log::Error(LogText("AdmobManager_Interstitial ad failed to open full screen content with error : ", error.message));
        self->Queue(&AdmobManager::AfterInterstitialFailed);
    };
}

// A close needs the same follow-up as a failure to open, so it only adds its log line and passes
// on.
void AdmobManager::AfterInterstitialClosed() {
    Log::Info("AdmobManager_CloseInterInvoke");
    AfterInterstitialFailed();
}

// The common end of an interstitial, shown or not: music back, mediator told, next load in 2 s.
// That load also destroys the used ad, which stays in interstitialAd until then.
void AdmobManager::AfterInterstitialFailed() {
    SetMusicVolume(1);
    reports_->CloseInterstitialAds();
    InvokeByName("RequestInterstitial", 2);
}

// --- Banner ---

void AdmobManager::RequestBanner() {
    if (bannerView) {
        Log::Info("AdmobManager_Destroying banner ad.");
        bannerView->Destroy();
        bannerView.reset();
    }
    bannerView = sdk_->CreateBanner(_bannerId, AdSize::SmartBanner(), AdPosition::Bottom);
    // Without a view there is no load and so no failure event, which means no retry is scheduled
    // from here either.
    if (!bannerView) return;
    // The handlers go in before LoadAd, so that no result of the load can come before there is
    // someone to receive it.
    RegisterBannerHandlers(*bannerView);
    bannerView->LoadAd(AdRequest{});
}

void AdmobManager::RegisterBannerHandlers(BannerView& view) {
    const Ref<AdmobManager> self(this);
    // The handler is stored inside the view, so a shared_ptr captured in it would make the view
    // keep itself alive. The pointer is taken from bannerView, which must therefore already hold
    // this view.
    std::weak_ptr<BannerView> weak = bannerView;
    view.OnBannerAdLoaded = [self, weak] {
        auto view = weak.lock();
        if (self && view) Log::Info(LogText("AdmobManager_Banner view loaded an ad with response : ", view->GetResponseInfo()));
    };
    view.OnBannerAdLoadFailed = [self](AdError error) {
        if (self) self->OnBannerFailed(error);
    };
    view.OnAdPaid = [self](AdValue value) {
        if (self) Log::Info(Paid("AdmobManager_Banner view", value));
    };
    view.OnAdImpressionRecorded = [self] {
        if (self) Log::Info("AdmobManager_Banner view recorded an impression.");
    };
    view.OnAdClicked = [self] {
        if (self) Log::Info("AdmobManager_Banner view was clicked.");
    };
    view.OnAdFullScreenContentOpened = [self] {
        if (self) Log::Info("AdmobManager_Banner view full screen content opened.");
    };
    view.OnAdFullScreenContentClosed = [self] {
        if (self) Log::Info("AdmobManager_Banner view full screen content closed.");
    };
}

void AdmobManager::OnBannerFailed(const AdError& error) {
    Log::Error(LogText("AdmobManager_Banner view failed to load an ad with error : ", error.message));
    // Works like the interstitial's retry, with waits of 2 s and 4 s, except that a successful
    // load does not clear the counter. Only InitWithIds does.
    if (_timeLoadBannerFailed <= 1) Queue(&AdmobManager::RetryBanner);
    ++_timeLoadBannerFailed;
}

void AdmobManager::RetryBanner() { InvokeByName("RequestBanner", RetryDelaySeconds(_timeLoadBannerFailed)); }

// With no view the call is dropped and the wish is not remembered for a banner made later.
void AdmobManager::ShowBaner(bool value) {
    Log::Info(value ? "Show Banner : True" : "Show Banner : False");
    if (!bannerView) return;
    if (value)
        bannerView->Show();
    else
        bannerView->Hide();
}

// --- Rewarded ---

void AdmobManager::RequestRewardVideo() {
    // As with the interstitial, the old ad goes first, so IsRewardVideoAvaiable answers false
    // until the load is done.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Log::Info("Loading the rewarded ad.");
    sdk_->LoadRewarded(_rewardId, AdRequest{},
                       [self = Ref<AdmobManager>(this)](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                           if (self) self->OnRewardedLoaded(std::move(ad), error);
                       });
}

void AdmobManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error) {
    if (ad && !error) {
        Log::Info(LogText("Rewarded ad loaded with response : ", ad->GetResponseInfo()));
        _timeLoadRewardedFailed = 0;
        // An ad left by an overlapping load is destroyed before its pointer is overwritten.
        if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
        rewardedAd = std::move(ad);
        RegisterRewardedHandlers(*rewardedAd);
        return;
    }
    Log::Error(LogText("Rewarded ad failed to load an ad with error : ", ErrorText(error)));
    // There is no limit here, unlike the other two kinds. Successive failures wait 2, 4, 8, 16, 32
    // and 64 s, then 64 s each time until a load succeeds and clears the counter.
    Queue(&AdmobManager::RetryRewardVideo);
    ++_timeLoadRewardedFailed;
}

void AdmobManager::RetryRewardVideo() { InvokeByName("RequestRewardVideo", RetryDelaySeconds(_timeLoadRewardedFailed)); }

// False means that nothing was shown and a load was started instead; RewardComplete does not
// follow in that case, so the caller has to act on the return value.
bool AdmobManager::ShowRewardVideo() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        RequestRewardVideo();
        return false;
    }
    rewardedAd->Show([] { Log::Info("Rewarded"); });
    return true;
}

// A pure query: unlike ShowRewardVideo it starts no load when the answer is false.
bool AdmobManager::IsRewardVideoAvaiable() { return rewardedAd && rewardedAd->CanShowAd(); }

void AdmobManager::RegisterRewardedHandlers(RewardedAd& ad) {
    const Ref<AdmobManager> self(this);
    ad.OnAdPaid = [self](AdValue value) {
        if (self) Log::Info(Paid("Rewarded ad", value));
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) Log::Info("Rewarded ad recorded an impression.");
    };
    ad.OnAdClicked = [self] {
        if (self) Log::Info("Rewarded ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened = [self] {
        if (self) Log::Info("Rewarded ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        Log::Info("Rewarded ad full screen content closed.");
        self->Queue(&AdmobManager::AfterRewardedClosed);
    };
    ad.OnAdFullScreenContentFailed = [self](AdError error) {
        if (!self) return;
        Log::Error(LogText("Rewarded ad failed to open full screen content with error : ", error.message));
        self->Queue(&AdmobManager::AfterRewardedFailed);
    };
}

void AdmobManager::AfterRewardedClosed() {
    InvokeByName("RequestRewardVideo", 2);
    reports_->RewardComplete(true);
}

// The next load is scheduled before the report, so it is already pending when the mediator reacts.
void AdmobManager::AfterRewardedFailed() {
    InvokeByName("RequestRewardVideo", 2);
    reports_->RewardComplete(false);
}

// --- App open ---

void AdmobManager::LoadAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    Log::Info("QV_AppOpen Loading the app open ad.");
    sdk_->LoadAppOpen(_AppOpenAdsID, AdRequest{},
                      [self = Ref<AdmobManager>(this)](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                          if (self) self->OnAppOpenLoaded(std::move(ad), error);
                      });
}

void AdmobManager::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
    if (ad && !error) {
        Log::Info(LogText("QV_App open ad loaded with response : ", ad->GetResponseInfo()));
        if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();
        appOpenAd = std::move(ad);
        RegisterAppOpenHandlers(*appOpenAd);
        return;
    }
    // A failed app-open load is only logged. It has no counter and no retry, so the next attempt
    // is the caller's.
    Log::Error(LogText("QV_App open ad failed to load an ad with error : ", ErrorText(error)));
}

void AdmobManager::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) {
        Log::Error("QV_App open ad is not ready yet.");
        return;
    }
    Log::Info("QV_App open Showing app open ad.");
    appOpenAd->Show();
}

bool AdmobManager::IsAppOpenAdAvailable() const { return appOpenAd && appOpenAd->CanShowAd(); }

// A close and a failure to open both raise OnCloseAppOpenAds, so a listener can go on in either
// case. No new ad is loaded afterwards.
void AdmobManager::RegisterAppOpenHandlers(AppOpenAd& ad) {
    const Ref<AdmobManager> self(this);
    ad.OnAdPaid = [self](AdValue value) {
        if (self) Log::Info(Paid("QV_App open ad", value));
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) Log::Info("QV_App open ad recorded an impression.");
    };
    ad.OnAdClicked = [self] {
        if (self) Log::Info("QV_App open ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened = [self] {
        if (self) Log::Info("QV_App open ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        Log::Info("QV_App open ad full screen content closed.");
        self->Queue(&AdmobManager::RaiseCloseAppOpenAds);
    };
    ad.OnAdFullScreenContentFailed = [self](AdError error) {
        if (!self) return;
        Log::Error(LogText("QV_App open ad failed to open full screen content with error : ", error.message));
        self->Queue(&AdmobManager::RaiseCloseAppOpenAds);
    };
}

}  // namespace pawpath

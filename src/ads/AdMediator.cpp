/*
 * Decides whether and through which network an ad is shown, and tells waiting code when it is
 * over. An interstitial request passes the time limit first, then asks the two networks in the
 * order its type gives; a rewarded request skips the time limit. Each request raises an on-screen
 * count before asking, and the close and reward reports coming back from the adapters lower it
 * before raising the class-level events. Analytics events are sent along the way, but only once
 * the services are up.
 */
#include "ads/AdMediator.h"

#include <utility>

#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/NumberText.h"

namespace pawpath {

// What differs between the title and the ending interstitial.
struct AdMediator::InterstitialRequest {
    const char* event;         // "Ads_Title"
    const char* tooSoonLog;    // written with the elapsed seconds
    const char* failedEventB;  // both failed, network B asked first
    const char* failedEventA;  // both failed, network A asked first
    const char* failedParamA;  // its parameter, or nullptr for an event without one
    const char* resultPrefix;  // "Ads_Title_" + type + "_Show_" + outcome
};

const AdMediator::InterstitialRequest AdMediator::kTitleRequest{
    "Ads_Title", "Show_title_ads. Seconds: ", "Ads_Title_Failed2", "Ads_Title", "Show_Fail_3_Time", "Ads_Title_"};
const AdMediator::InterstitialRequest AdMediator::kEndingRequest{
    "Ads_Ending", "Dont_Show_ending_ads. Seconds: ", "Ads_Ending_Failed_2", "Ads_Ending_Failed_2", nullptr,
    "Ads_Ending_"};

namespace {
constexpr const char* kParamCallShow = "Call_Show_";
}  // namespace

// The clock starts at construction, so the limit also holds back the first interstitial: with the
// default of 40, a request 39 seconds in is refused.
AdMediator::AdMediator() {
    SetRemoteDefaults();
    RestartInterstitialClock();
}

void AdMediator::RestartInterstitialClock() { _timeShowAds = Clock::Now(); }

void AdMediator::SetRemoteDefaults() {
    TitleAdsType = DefaultAdsType;
    TimeCallAdsTitle = DefaultTimeCallAds;
    EndingAdsType = DefaultAdsType;
    TimeCallAdsEnding = DefaultTimeCallAds;
    RewardAdsType = DefaultAdsType;
    BannerAdsType = DefaultAdsType;
}

void AdMediator::InstallNetworks(IAdNetwork* admob, IAdNetwork* kestrel) {
    admob_ = admob;
    kestrel_ = kestrel;
}

bool AdMediator::ShowTitleAds() { return ShowInterstitialAds(kTitleRequest, TitleAdsType, TimeCallAdsTitle); }

bool AdMediator::ShowEndingAds() {
    return ShowInterstitialAds(kEndingRequest, EndingAdsType, TimeCallAdsEnding);
}

// Both public interstitial calls end here. CloseInterAds may be raised before this returns, on
// refusal, on failure or when a network reports the close from inside its show, so a caller must
// subscribe before asking.
bool AdMediator::ShowInterstitialAds(const InterstitialRequest& request, AdsType type, int limit) {
    const std::string typeName = AdsTypeName(type);
    LogEvent(request.event, kParamCallShow + typeName, 1);

    const double start = Clock::Now();
    // A device clock set back before the last ad makes the count start again from now.
    if (start < _timeShowAds) _timeShowAds = start;
    const double elapsed = start - _timeShowAds;
    // A request exactly at the limit passes, and a limit of 0 never refuses, since elapsed cannot
    // be negative here. A refusal does not restart the wait.
    if (elapsed < limit) {
        Log::Info(request.tooSoonLog + FormatSeconds(elapsed));
        LogEvent(request.event, "Time_Not_Enough", 1);
        RaiseCloseInterAds();
        return false;
    }

    LogUnnamedType(request.event, type);
    // Counted before a network is asked: an adapter may report the close from inside its show.
    const int onScreenBefore = interstitialsOnScreen_++;
    bool shown = false;
    if (FirstNetworkFor(type) == FirstNetwork::Kestrel) {
        // The second network is asked only when the first slot is empty or its show returns false.
        shown = TryInterstitial(kestrel_) || TryInterstitial(admob_);
        if (!shown) LogEvent(request.failedEventB);
    } else {
        shown = TryInterstitial(admob_) || TryInterstitial(kestrel_);
        if (!shown) {
            if (request.failedParamA)
                LogEvent(request.failedEventA, request.failedParamA, 1);
            else
                LogEvent(request.failedEventA);
        }
    }

    const std::string result = request.resultPrefix + typeName + "_Show_" + (shown ? "Sucess" : "Fail");
    LogEvent(result);
    Log::Info(result);

    // With no other ad up, the count went from 0 to 1. If it is still 1, nobody reported a close,
    // so it is taken back and the event raised here; if it is 0, the event has already gone out
    // and must not be raised twice.
    if (!shown) {
        // Unless a network that said no reported a close anyway, which has ended the request.
        if (interstitialsOnScreen_ > onScreenBefore) {
            --interstitialsOnScreen_;
            RaiseCloseInterAds();
        }
        return false;
    }
    // Only a shown ad restarts the wait, counted from the request and not from the close. After a
    // failure the next request may try at once.
    _timeShowAds = start;
    return true;
}

// An empty slot counts as a refusal, so requests made before the networks are installed take the
// normal failure path.
bool AdMediator::TryInterstitial(IAdNetwork* network) { return network && network->ShowInterstitial(); }

bool AdMediator::TryRewardVideo(IAdNetwork* network) { return network && network->ShowRewardVideo(); }

bool AdMediator::ShowRewardVideoAds() {
    LogEvent("Ads_Reward", kParamCallShow + AdsTypeName(RewardAdsType), 1);
    LogUnnamedType("Ads_Reward", RewardAdsType);

    const bool kestrelFirst = FirstNetworkFor(RewardAdsType) == FirstNetwork::Kestrel;
    IAdNetwork* first = kestrelFirst ? kestrel_ : admob_;
    IAdNetwork* second = kestrelFirst ? admob_ : kestrel_;
    const char* firstParam = kestrelFirst ? "Show_Kestrel" : "Show_Admob";
    const char* secondParam = kestrelFirst ? "Show_Admob" : "Show_Kestrel";

    // Counted before a network is asked: an adapter may answer from inside its show.
    const int onScreenBefore = rewardVideosOnScreen_++;
    // Doubles as the success flag and the parameter of the event logged below.
    const char* taken = nullptr;
    if (TryRewardVideo(first))
        taken = firstParam;
    else if (TryRewardVideo(second))
        taken = secondParam;

    if (!taken) {
        // Unlike an interstitial, a failed request raises no event here; the caller learns of it
        // from the return value alone.
        if (rewardVideosOnScreen_ > onScreenBefore) --rewardVideosOnScreen_;
        LogEvent("Ads_Reward", kestrelFirst ? "Fail_Show_2_Time" : "Fail_Show_3_Time", 1);
        return false;
    }
    LogEvent("Ads_Reward", taken, 1);
    return true;
}

// One ready network is enough, because a show request falls back to the other.
bool AdMediator::IsRewardVideoAvaiable() {
    if (kestrel_ && kestrel_->IsRewardVideoAvaiable()) return true;
    return admob_ && admob_->IsRewardVideoAvaiable();
}

void AdMediator::ShowBanner(bool value) {
    if (admob_) admob_->ShowBanner(value);
}

void AdMediator::LogEvent(const std::string& eventValue) {
    if (isFirebaseInitialized && analytics_) analytics_->LogEvent(eventValue);
}

void AdMediator::LogEvent(const std::string& eValue, const std::string& pValue, int iValue) {
    if (isFirebaseInitialized && analytics_) analytics_->LogEvent(eValue, pValue, iValue);
}

void AdMediator::CloseInterstitialAds() {
    if (interstitialsOnScreen_ == 0) {
        Log::Error("QV_CloseInterstitialAds with no interstitial on screen: ignored");
        return;
    }
    // Lowered before the event, so a handler that requests another ad starts from a settled count.
    --interstitialsOnScreen_;
    RaiseCloseInterAds();
}

void AdMediator::RewardComplete(bool value) {
    if (rewardVideosOnScreen_ == 0) {
        Log::Error("QV_RewardComplete with no rewarded video on screen: ignored");
        return;
    }
    --rewardVideosOnScreen_;
    OnRewardvideoCallback.Raise(value);
}

void AdMediator::RaiseCloseInterAds() { CloseInterAds.Raise(); }

// Only logs; the request still goes ahead, with admob_ asked first.
void AdMediator::LogUnnamedType(const char* request, AdsType type) {
    if (NamesAdNetwork(type)) return;
    Log::Info(std::string("QV_") + request + " type value " + std::to_string(static_cast<int>(type)) +
              " names no ad network: network A is asked first");
}

std::string FormatSeconds(double seconds) {
    // Fixed notation: the plain shortest form turns 0.0001 into "1e-04".
    return ShortestFixed(seconds);
}

}  // namespace pawpath

/*
 * Keeps what the ad and consent code under test hands over, so that a test can look at it and
 * answer later. Calls to network A, network B and the consent SDK land in public fields:
 * completions, listeners, unit ids and flags. The test then drives the other direction, by calling
 * a stored completion or listener itself, or through network A's answer helpers, which make the ad
 * and pass it on. Work sent to the main loop waits in network A's queue until that queue is
 * drained.
 */
#pragma once
// SDKs whose every answer the test gives by hand, on the main loop: loads wait until the test
// completes them, shown ads raise what the test tells them to. The adapters under test cannot
// tell them from the simulated ones.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/ConsentSdk.h"
#include "platform/adsdk/NetworkASdk.h"
#include "platform/adsdk/NetworkBSdk.h"
#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath::test {

// Base is one of network A's ad interfaces, so the ad inherits its event callbacks and a test can
// raise them on it directly. Showing and destroying only set flags; nothing opens on screen.
template <class Base>
struct ScriptedAd : Base {
    bool CanShowAd() const override { return !shown && !destroyed; }
    void Destroy() override { destroyed = true; }
    std::string_view GetResponseInfo() const override { return response; }
    int id = 0;
    std::string response;  // "response-<id>"
    bool shown = false;
    bool destroyed = false;
    neta::EventHandler<> reward;  // the earned-reward callback of a rewarded show
};
struct ScriptedInterstitial : ScriptedAd<neta::InterstitialAd> {
    void Show() override { shown = true; }
};
struct ScriptedRewarded : ScriptedAd<neta::RewardedAd> {
    // Keeps the reward callback without calling it, so the test decides whether the reward comes
    // before the close, after it or not at all.
    void Show(neta::EventHandler<> onReward) override {
        shown = true;
        reward = std::move(onReward);
    }
};
struct ScriptedAppOpen : ScriptedAd<neta::AppOpenAd> {
    void Show() override { shown = true; }
};
struct ScriptedBanner : neta::BannerView {
    void LoadAd(const neta::AdRequest&) override { ++loads; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void Destroy() override { destroyed = true; }
    std::string_view GetResponseInfo() const override { return "banner-response"; }
    int loads = 0;
    // A new banner counts as visible until Hide() is called, so code that wants it hidden at first
    // has to say so.
    bool visible = true;
    bool destroyed = false;
};

class ScriptedNetworkA : public neta::Sdk {
public:
    void SetRaiseAdEventsOnMainLoop(bool value) override { eventsOnMainLoop = value; }
    void Initialize(neta::EventHandler<> done) override { initDone = std::move(done); }
    void SetRequestConfiguration(neta::RequestConfiguration c) override { configuration = std::move(c); }
    void LoadInterstitial(const std::string& unit, const neta::AdRequest&,
                          neta::LoadCompletion<neta::InterstitialAd> done) override {
        units.push_back(unit);
        interstitialLoads.push_back(std::move(done));
    }
    void LoadRewarded(const std::string& unit, const neta::AdRequest&, neta::LoadCompletion<neta::RewardedAd> done) override {
        units.push_back(unit);
        rewardedLoads.push_back(std::move(done));
    }
    void LoadAppOpen(const std::string& unit, const neta::AdRequest&, neta::LoadCompletion<neta::AppOpenAd> done) override {
        units.push_back(unit);
        appOpenLoads.push_back(std::move(done));
    }
    std::shared_ptr<neta::BannerView> CreateBanner(const std::string& unit, neta::AdSize, neta::AdPosition) override {
        units.push_back(unit);
        // The test keeps its own share of each banner, so it can still read the flags after the
        // caller has let go.
        banners.push_back(std::make_shared<ScriptedBanner>());
        return banners.back();
    }
    void RunOnMainLoop(neta::EventHandler<> action) override { executor.Post(std::move(action)); }

    // Answers the oldest load of a kind: an ad, or a no-fill error.
    std::shared_ptr<ScriptedInterstitial> AnswerInterstitial(bool fill) { return Answer<ScriptedInterstitial>(interstitialLoads, fill); }
    std::shared_ptr<ScriptedRewarded> AnswerRewarded(bool fill) { return Answer<ScriptedRewarded>(rewardedLoads, fill); }

    bool eventsOnMainLoop = false;
    neta::EventHandler<> initDone;
    neta::RequestConfiguration configuration;
    // One list for all kinds, in the order of the calls: an interstitial load followed by a new
    // banner leaves their two unit ids in that order.
    std::vector<std::string> units;
    std::deque<neta::LoadCompletion<neta::InterstitialAd>> interstitialLoads;
    std::deque<neta::LoadCompletion<neta::RewardedAd>> rewardedLoads;
    std::deque<neta::LoadCompletion<neta::AppOpenAd>> appOpenLoads;
    std::vector<std::shared_ptr<ScriptedBanner>> banners;
    MainLoopQueue executor;

private:
    // A load of that kind must be waiting, because the front of the queue is taken without a
    // check.
    template <class Ad, class Loads>
    std::shared_ptr<Ad> Answer(Loads& loads, bool fill) {
        // The completion is moved out and its entry removed before it is called, since the
        // callback may ask for another ad and so append to this same queue.
        auto done = std::move(loads.front());
        loads.pop_front();
        if (!fill) {
            done(nullptr, neta::AdError{3, "no fill"});
            return nullptr;
        }
        auto ad = std::make_shared<Ad>();
        // Numbers run across the kinds and count only filled loads: a filled interstitial, a
        // no-fill and a filled rewarded ad give "response-1", nothing and "response-2".
        ad->id = ++ads_;
        ad->response = "response-" + std::to_string(ad->id);
        done(ad, std::nullopt);
        return ad;
    }
    int ads_ = 0;
};

// Keeps one plain pointer per listener kind, the latest one passed in, so the listener must still
// be alive when the test calls it.
class ScriptedNetworkB : public netb::Sdk {
public:
    void Initialize(const std::string& gameId, bool testMode, netb::IInitializationListener* l) override {
        initialized.push_back(gameId + (testMode ? " test" : " live"));
        initListener = l;
    }
    void Load(const std::string& placementId, netb::ILoadListener* l) override {
        loads.push_back(placementId);
        loadListener = l;
    }
    void Show(const std::string& placementId, netb::IShowListener* l) override {
        shows.push_back(placementId);
        showListener = l;
    }
    std::vector<std::string> initialized;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    netb::IInitializationListener* initListener = nullptr;
    netb::ILoadListener* loadListener = nullptr;
    netb::IShowListener* showListener = nullptr;
};

class ScriptedConsent : public consent::Sdk {
public:
    void RequestConsentInfoUpdate(const consent::RequestParameters& p, consent::Completion done) override {
        parameters = p;
        // Only the latest completion is kept. The form completion stays empty until the form is
        // asked for, so a test can check it to see whether the code got that far.
        update = std::move(done);
    }
    void LoadAndShowConsentFormIfRequired(consent::Completion done) override { form = std::move(done); }
    bool CanRequestAds() const override { return canRequestAds; }
    consent::RequestParameters parameters;
    consent::Completion update;
    consent::Completion form;
    bool canRequestAds = true;
};

}  // namespace pawpath::test

/*
 * Each frame AdSdkPump calls Pump, which runs the worker's due tasks and then delivers their
 * queued answers, until Stop ends both for good. Chance, Jitter and PriceMicros share one
 * generator, so adding or reordering a call changes what the later ones return.
 */
#include "platform/adsdk/AdSdkRuntime.h"

#include <algorithm>

#include "platform/adsdk/SdkPools.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace pawpath {

AdSdkRuntime::AdSdkRuntime(AdsConfig config, std::uint64_t seed, std::unique_ptr<TaskRunner> runner)
    : config_(std::move(config)), runner_(std::move(runner)), random_(seed ^ 0x9e3779b97f4a7c15ull) {
    // NextCreative takes a remainder by the size of this list, so it must not be empty.
    if (config_.creatives.empty()) config_.creatives = AdsConfig::Defaults().creatives;
    ReserveSdkBlocks();
}

AdSdkRuntime::~AdSdkRuntime() { Stop(); }

// The top 53 bits fill a double exactly, giving 0 up to but not including 1: Chance(0) is false
// and Chance(1) true in every case.
double AdSdkRuntime::Uniform() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

bool AdSdkRuntime::Chance(double probability) {
    // Always one draw, so a file's rates change outcomes but not the sequence of draws.
    const double draw = Uniform();
    return draw < probability;
}

double AdSdkRuntime::Jitter(double seconds) { return seconds * (0.75 + 0.5 * Uniform()); }

std::int64_t AdSdkRuntime::PriceMicros() {
    // Between 0.0005 and 0.02 of the currency unit per impression.
    return 500 + static_cast<std::int64_t>(Uniform() * 19500);
}

const AdCreative& AdSdkRuntime::NextCreative() {
    const AdCreative& creative = config_.creatives[nextCreative_ % config_.creatives.size()];
    ++nextCreative_;
    return creative;
}

bool AdSdkRuntime::OpenStore(const AdCreative& creative) const {
    if (!opener_) {
        Log::Info("QV_AdSdk store page of " + creative.storeId + " not opened: no link opener");
        return false;
    }
    return opener_(creative.storeId);
}

void AdSdkRuntime::Pump(double now) {
    if (stopped_) return;
    // Advancing before draining lets an answer handed over in this step arrive in the same frame.
    runner_->Advance(now);
    mainLoop_.Drain();
}

void AdSdkRuntime::Stop() {
    runner_->Stop();
    stopped_ = true;  // what the worker handed over is never delivered
}

AdSdkPump& AdSdkPump::Create(AdSdkRuntime& runtime) {
    GameObject& holder = GameObject::Create("AdSdk");
    GameObject::DontDestroyOnLoad(holder);
    return holder.AddComponent<AdSdkPump>(runtime);
}

void AdSdkPump::Update() { runtime_->Pump(Time::UnscaledElapsed()); }

}  // namespace pawpath

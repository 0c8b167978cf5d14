#pragma once
// What the three simulated SDKs share: the behaviour file, the worker that does their "network"
// work after a latency, the queue that brings their answers to the main loop, their random draws
// (seeded from the run's seed, apart from the game's own generator so the board deals the same
// with and without ads), the creatives, and the store opener a touch on an ad uses.
//
// The app makes one runtime and one AdSdkPump; the pump, updated every frame before the game's
// controllers, advances the worker and delivers the answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/adsdk/AdsConfig.h"
#include "platform/adsdk/TaskRunner.h"
#include "platform/engine/Component.h"
#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath {

class AdSdkRuntime {
public:
    using LinkOpener = std::function<bool(const std::string& storeId)>;

    AdSdkRuntime(AdsConfig config, std::uint64_t seed, std::unique_ptr<TaskRunner> runner);
    ~AdSdkRuntime();
    AdSdkRuntime(const AdSdkRuntime&) = delete;
    AdSdkRuntime& operator=(const AdSdkRuntime&) = delete;

    const AdsConfig& Config() const { return config_; }
    TaskRunner& Runner() { return *runner_; }
    MainLoopQueue& MainLoop() { return mainLoop_; }

    // Draws, main loop only.
    bool Chance(double probability);
    // `seconds` give or take a quarter.
    double Jitter(double seconds);
    std::int64_t PriceMicros();
    const AdCreative& NextCreative();
    int NextResponseId() { return ++responses_; }

    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    bool OpenStore(const AdCreative& creative) const;

    // Main loop, once a frame: the worker's due work, then the answers it handed over.
    void Pump(double now);
    // The worker stops; answers not yet delivered are dropped. Also done by the destructor.
    void Stop();

private:
    double Uniform();

    AdsConfig config_;
    std::unique_ptr<TaskRunner> runner_;
    MainLoopQueue mainLoop_;
    std::mt19937_64 random_;
    LinkOpener opener_;
    std::size_t nextCreative_ = 0;
    int responses_ = 0;
    bool stopped_ = false;
};

// Updates the runtime every frame; lives on an object kept across scene loads.
class AdSdkPump : public Component {
public:
    explicit AdSdkPump(AdSdkRuntime& runtime) : runtime_(&runtime) {}
    // Makes the "AdSdk" object carrying the pump.
    static AdSdkPump& Create(AdSdkRuntime& runtime);

protected:
    void Update() override;

private:
    AdSdkRuntime* runtime_;
};

}  // namespace pawpath

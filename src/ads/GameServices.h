#pragma once
// The services the mediator starts once the consent step has ended, as this game runs them: the
// dependency check reads the services file; analytics go to a JSON-lines file in the data
// folder; the remote settings come from the services file's URL, or the one given on the
// command line.
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdsPlugins.h"
#include "platform/cloud/AnalyticsWriter.h"
#include "platform/cloud/HttpFetcher.h"
#include "platform/cloud/ServicesFile.h"

namespace pawpath {

class AfterEachFrame;

struct GameServicesOptions {
    std::filesystem::path servicesFile;  // assets/services.json, or --services
    std::string remoteConfigUrl;         // --remote-config; empty: the services file's
    std::filesystem::path dataFolder;    // empty: no folder, so events cannot be kept
    double analyticsFlushSeconds = 0.25;
    // False for a build without threads: the analytics are written only when the owner calls
    // Writer()->WritePending() (from a timer).
    bool analyticsOnWorkerThread = true;
    // The fetcher of the remote settings; empty: libcurl on a worker thread.
    std::function<std::unique_ptr<IHttpFetcher>()> makeFetcher;
};

class GameServices : public IAdServices {
public:
    explicit GameServices(GameServicesOptions options);
    ~GameServices() override;

    // Answers at once, on the calling thread.
    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    IAnalytics& Analytics() override { return analytics_; }
    RemoteConfig* Remote() override { return remote_.get(); }
    void Shutdown() override;

    AnalyticsWriter* Writer() { return writer_.get(); }
    const ServicesCheck& Check() const { return check_; }

private:
    // Stamps each event with the wall clock and hands it to the writer.
    class FileAnalytics : public IAnalytics {
    public:
        void SetAnalyticsCollectionEnabled(bool enabled) override;
        void LogEvent(const std::string& name) override;
        void LogEvent(const std::string& name, const std::string& parameter, int value) override;
        AnalyticsWriter* writer = nullptr;
    };

    GameServicesOptions options_;
    ServicesCheck check_;
    std::unique_ptr<AnalyticsWriter> writer_;
    std::unique_ptr<AfterEachFrame> analyticsFlush_;  // where there are no threads
    std::unique_ptr<RemoteConfig> remote_;
    FileAnalytics analytics_;
};

}  // namespace pawpath

/*
 * Turns the services file into running services. CheckDependencies reads it, builds the analytics
 * writer and the remote settings from its values and the options, and only then answers. A failed
 * check builds neither, so Remote() stays null and events are dropped. The destructor repeats
 * Shutdown, so the parts may be told to stop twice.
 */
#include "ads/GameServices.h"

#include "platform/mainloop/FrameLoop.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/ShownText.h"

namespace pawpath {

GameServices::GameServices(GameServicesOptions options) : options_(std::move(options)) {}

GameServices::~GameServices() { Shutdown(); }

void GameServices::CheckDependencies(std::function<void(DependencyStatus)> done) {
    check_ = CheckServicesFile(options_.servicesFile);
    if (!check_.Available()) {
        Log::Error(check_.error);
        done({false, check_.status});
        return;
    }
    const ServicesConfig& config = check_.config;
    AnalyticsWriterSettings analytics;
    if (options_.dataFolder.empty()) {
        // No data folder could be made: say which file goes unwritten, once, instead of a
        // writer failing on a file without a name.
        Log::Error("Analytics file " + ShownText(config.analyticsFile) +
                   ": there is no data folder to keep it in; analytics events are not kept this run");
    } else {
        analytics.file = options_.dataFolder / config.analyticsFile;
        analytics.maxFileBytes = config.analyticsMaxFileBytes;
        analytics.flushIntervalSeconds = options_.analyticsFlushSeconds;
        analytics.background = options_.analyticsOnWorkerThread;
        writer_ = std::make_unique<AnalyticsWriter>(analytics);
        if (!analytics.background) {
            // No worker thread: the batches are written after frames of the main loop, as often.
            analyticsFlush_ = std::make_unique<AfterEachFrame>(
                [writer = writer_.get(), every = analytics.flushIntervalSeconds, last = Clock::Now()]() mutable {
                    const double now = Clock::Now();
                    // The interval counts from the last write. With 0.25 and a write at 10.00, a
                    // frame at 10.10 returns early, one at 10.26 writes, and the next write waits
                    // until at least 10.51.
                    if (now - last < every) return;
                    last = now;
                    writer->WritePending();
                });
        }
    }
    // Null when there is no data folder; FileAnalytics then ignores its calls, while the remote
    // settings below are still set up.
    analytics_.writer = writer_.get();

    RemoteConfigSettings remote;
    // The option replaces only the URL; both timeouts still come from the services file.
    remote.url = options_.remoteConfigUrl.empty() ? config.remoteConfigUrl : options_.remoteConfigUrl;
    remote.connectTimeoutSeconds = config.connectTimeoutSeconds;
    remote.totalTimeoutSeconds = config.totalTimeoutSeconds;
    remote_ = std::make_unique<RemoteConfig>(
        remote, options_.makeFetcher ? options_.makeFetcher() : MakeHttpFetcher());
    Log::Info("Services of project " + ShownText(config.projectId) + ": remote settings from " +
              ShownText(UrlForLog(remote.url)) + ", analytics to " +
              (analytics.file.empty() ? std::string("nowhere") : ShownText(analytics.file.string())));
    // Answered last, so that a callback can use Analytics() and Remote() straight away.
    done({true, check_.status});
}

void GameServices::Shutdown() {
    if (remote_) remote_->Cancel();
    // The frame callback holds a raw pointer to the writer, so it goes before the writer is
    // stopped. The writer itself is kept, not reset, because analytics_ still points to it and a
    // late event may arrive.
    analyticsFlush_.reset();
    if (writer_) writer_->Stop();
}

void GameServices::FileAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (writer) writer->SetCollectionEnabled(enabled);
}

void GameServices::FileAnalytics::LogEvent(const std::string& name) {
    // The time is taken at the call, so an event keeps its own moment however late its batch is
    // written.
    if (writer) writer->LogEvent(name, Clock::Now());
}

void GameServices::FileAnalytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    if (writer) writer->LogEvent(name, parameter, value, Clock::Now());
}

}  // namespace pawpath

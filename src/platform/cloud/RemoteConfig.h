#pragma once
// The remote-settings service: a JSON object of integer values fetched from a URL the operator
// controls (http, https or file), kept until activated, then read by key. Keys the answer lacks,
// or gives as something other than a 64-bit integer, read as their defaults.
//
// The fetch runs on the fetcher's thread; its `done` is called on that thread (or at once on the
// caller's when no transfer is needed), so the caller brings it to the main loop itself.
// Everything else is for the main loop. Destroying the service cancels a fetch in flight and
// waits for it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloud/HttpFetcher.h"
#include "platform/cloud/RemoteValues.h"

namespace pawpath {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Other, Error, Throttled };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // pending until a fetch ends
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Other;
    double throttledEndTime = 0;  // seconds since the epoch
    double fetchTime = 0;         // of the last successful fetch
};

// How the fetch task itself ended.
enum class FetchOutcome { Completed, Failed, Canceled };

struct RemoteConfigSettings {
    std::string url;
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024;
    double throttleSecondsWithoutRetryAfter = 60;
};

class RemoteConfig {
public:
    RemoteConfig(RemoteConfigSettings settings, std::unique_ptr<IHttpFetcher> fetcher);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetDefaults(const std::vector<std::pair<std::string, std::int64_t>>& defaults);
    // A cached answer younger than maxCacheAgeSeconds is used without a transfer (0: always from
    // the server). While a throttling lasts, or with no network, the fetch fails at once.
    void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done);
    // Makes the last fetched values the ones read. They take effect at once; `done` (true when
    // there was something to activate) is only a courtesy, nobody needs to wait for it.
    void ActivateAsync(std::function<void(bool)> done = {});
    RemoteConfigInfo Info() const;
    // The activated value, else the default, else 0.
    std::int64_t GetLong(std::string_view key) const;
    // Ends a fetch in flight (its `done` gets Canceled) and waits for it.
    void Cancel();

    const RemoteConfigSettings& Settings() const { return settings_; }

private:
    void Finish(const HttpResult& result, const std::function<void(FetchOutcome)>& done);
    bool ReadValues(const std::string& body, RemoteValueMap& out);
    void Fail(FetchFailureReason reason, const std::string& why);

    RemoteConfigSettings settings_;
    std::unique_ptr<IHttpFetcher> fetcher_;
    mutable std::mutex mutex_;
    RemoteConfigInfo info_;
    bool fetching_ = false;
    bool fetchedOnce_ = false;
    RemoteValueMap defaults_;
    RemoteValueMap fetched_;
    RemoteValueMap active_;
    bool fetchedPending_ = false;  // fetched_ not yet activated
};

const char* LastFetchStatusName(LastFetchStatus status);
// The URL as the log shows it: without its query or fragment, which may carry a token.
std::string UrlForLog(std::string_view url);

}  // namespace pawpath

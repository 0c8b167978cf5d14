/*
 * Fetches integer settings and keeps them in three layers: defaults_, fetched_ and active_.
 * FetchAsync either answers at once or starts a transfer, whose result Finish parses into
 * fetched_; GetLong sees those values only after ActivateAsync copies them to active_. mutex_
 * guards this state, because Finish may run on any thread. Callbacks and calls into the fetcher
 * are made with the lock released, since either may lead back into a method that takes it.
 */
#include "platform/cloud/RemoteConfig.h"

#include "platform/cloud/FileFetch.h"
#include "platform/cloud/RemoteValues.h"
#include "platform/cloud/TimeText.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "platform/services/ShownText.h"

namespace pawpath {

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::Failure: return "failure";
        case LastFetchStatus::Pending: return "pending";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Keeps the query and fragment out of the log: "a/b?c=1" gives "a/b". With neither present, cut is
// npos and the whole URL is returned.
std::string UrlForLog(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

RemoteConfig::RemoteConfig(RemoteConfigSettings settings, std::unique_ptr<IHttpFetcher> fetcher)
    : settings_(std::move(settings)), fetcher_(std::move(fetcher)) {}

// The fetcher's callback holds this object's address, so transfers must have ended before the
// members go.
RemoteConfig::~RemoteConfig() { Cancel(); }

// Replaces the whole set; when a key is listed twice, the later value wins. ReadValues also passes
// these defaults to the parser, so an answer is read against the set in place when it arrives.
void RemoteConfig::SetDefaults(const std::vector<std::pair<std::string, std::int64_t>>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

// Call with mutex_ held, as it writes info_. Fetched and active values are left alone, so a failed
// fetch takes no setting away.
void RemoteConfig::Fail(FetchFailureReason reason, const std::string& why) {
    Log::Error("Remote settings from " + ShownText(UrlForLog(settings_.url)) + ": " + ShownText(why));
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
}

void RemoteConfig::FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done) {
    const double now = WallSeconds();
    FetchOutcome at_once = FetchOutcome::Failed;
    bool started = false;
    {
        std::lock_guard lock(mutex_);
        // The first test that matches decides. A fetch under way leaves info_ untouched, since the
        // status belongs to that fetch. Throttling is tested before the cache, so a call made
        // during it fails even when the last values are still fresh.
        if (fetching_) {
            Log::Error("Remote settings: a fetch is already under way; this one is dropped");
        } else if (!Reachability::IsOnline() && !IsFileUrl(settings_.url)) {
            // A file on the device itself is read without a network.
            Fail(FetchFailureReason::Error, "no network connection");
        } else if (now < info_.throttledEndTime) {
            // With an age limit of 3600 and a fetch at 1000, a call at 4000 completes without a
            // request, since 3000 <= 3600. A limit of 0 skips the cache and goes on to the fetch.
            Fail(FetchFailureReason::Throttled, "still throttled; no request sent");
        } else if (fetchedOnce_ && maxCacheAgeSeconds > 0 && now - info_.fetchTime <= maxCacheAgeSeconds) {
            info_.lastFetchStatus = LastFetchStatus::Success;
            at_once = FetchOutcome::Completed;
        } else if (!fetcher_ || settings_.url.empty()) {
            Fail(FetchFailureReason::Error, "no URL to fetch from");
        } else {
            // Set under the lock, so of two simultaneous calls only one starts a transfer. Finish
            // clears it whatever the result.
            fetching_ = true;
            started = true;
            info_.lastFetchStatus = LastFetchStatus::Pending;
        }
    }
    if (!started) {  // no transfer: answered at once, outside the lock
        if (done) done(at_once);
        return;
    }
    HttpRequest request;
    request.url = settings_.url;
    request.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
    request.totalTimeoutSeconds = settings_.totalTimeoutSeconds;
    request.maxBodyBytes = settings_.maxBodyBytes;
    // Called after the lock is released: Finish takes mutex_, so a fetcher that answered from
    // inside Get would otherwise deadlock.
    fetcher_->Get(request, [this, done = std::move(done)](HttpResult result) { Finish(result, done); });
}

void RemoteConfig::Finish(const HttpResult& result, const std::function<void(FetchOutcome)>& done) {
    // Starts as Failed, so the branches that call Fail need not set it.
    FetchOutcome outcome = FetchOutcome::Failed;
    {
        std::lock_guard lock(mutex_);
        fetching_ = false;
        const double now = WallSeconds();
        switch (result.kind) {
            case HttpResult::Kind::Canceled:
                // The fetch never ended: its status stays pending.
                outcome = FetchOutcome::Canceled;
                break;
            case HttpResult::Kind::TooLarge:
                Fail(FetchFailureReason::Error,
                     "the answer is larger than " + std::to_string(settings_.maxBodyBytes / 1024) +
                         " KB; refused");
                break;
            case HttpResult::Kind::Failed: Fail(FetchFailureReason::Error, result.error); break;
            case HttpResult::Kind::Response:
                if (result.status == 429) {
                    // Without a usable Retry-After the configured wait applies: at 1000 with a
                    // wait of 60, FetchAsync sends nothing until 1060.
                    const std::optional<double> end = ParseRetryAfter(result.retryAfter, now);
                    info_.throttledEndTime = end.value_or(now + settings_.throttleSecondsWithoutRetryAfter);
                    Fail(FetchFailureReason::Throttled, "throttled by the server (HTTP 429)");
                } else if (result.status < 200 || result.status > 299) {
                    Fail(FetchFailureReason::Error, "HTTP " + std::to_string(result.status));
                } else {
                    RemoteValueMap values;
                    if (ReadValues(result.body, values)) {
                        // Stored only after the whole body has been read, so a malformed answer
                        // leaves the previous values and fetchTime in place.
                        fetched_ = std::move(values);
                        fetchedPending_ = true;
                        fetchedOnce_ = true;
                        info_.lastFetchStatus = LastFetchStatus::Success;
                        info_.fetchTime = now;
                        outcome = FetchOutcome::Completed;
                    }
                }
                break;
        }
    }
    if (done) done(outcome);
}

// Called with the lock held.
bool RemoteConfig::ReadValues(const std::string& body, RemoteValueMap& out) {
    RemoteValuesRead read = ReadRemoteValues(body, defaults_);
    if (!read.ok) {
        Fail(FetchFailureReason::Error, read.error);
        return false;
    }
    // Errors in single keys are logged without failing the fetch; only read.ok decides that.
    for (const std::string& error : read.keyErrors) Log::Error("Remote settings: " + error);
    out = std::move(read.values);
    return true;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // True just once per successful fetch, so a second call reports no change. The copy
        // replaces active_ as a whole: a key absent from the new values falls back to its default
        // in GetLong.
        if (fetchedPending_) {
            active_ = fetched_;
            fetchedPending_ = false;
            changed = true;
        }
    }
    if (done) done(changed);
}

RemoteConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// The active value comes first, then the default, then 0, so an unknown key looks the same as one
// set to 0.
std::int64_t RemoteConfig::GetLong(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

// Never call this with mutex_ held: CancelAll waits for callbacks that run Finish, which needs
// that lock.
void RemoteConfig::Cancel() {
    if (fetcher_) fetcher_->CancelAll();
}

}  // namespace pawpath

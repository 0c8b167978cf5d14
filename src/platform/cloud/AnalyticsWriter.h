#pragma once
// Analytics events as JSON lines in a file of the data folder:
//
//   {"time":1766656683.250,"event":"Ads_Title","param":"Call_Show_Admob","value":1}
//
// LogEvent formats the line into a buffer reserved up front and returns: it takes a short lock,
// allocates nothing and never touches the disk. A worker thread swaps the buffer out every
// flushIntervalSeconds (sooner when it fills) and appends it to the file durably in one batch, so
// a kill loses at most the last interval's events. When the disk cannot take them (full, read
// only) the batch is dropped with one error line for the whole run, and the game goes on.
//
// Without a thread (background = false, for builds that have none), nothing is written until the
// owner calls WritePending, from a timer for example.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cloud/AnalyticsFile.h"

namespace pawpath {

struct AnalyticsWriterSettings {
    std::filesystem::path file;
    std::size_t maxFileBytes = 4u << 20;
    double flushIntervalSeconds = 0.25;
    std::size_t bufferBytes = 256 * 1024;  // events beyond this between two batches are dropped
    bool background = true;
};

class AnalyticsWriter {
public:
    static constexpr std::size_t kMaxNameBytes = 200;  // longer names are cut

    explicit AnalyticsWriter(AnalyticsWriterSettings settings);
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    // Off until switched on: events sent before are dropped.
    void SetCollectionEnabled(bool enabled);
    // `time`: seconds since the epoch.
    void LogEvent(std::string_view name, double time);
    void LogEvent(std::string_view name, std::string_view parameter, int value, double time);

    // Everything logged before the call is on disk (or dropped after an error) when it returns.
    void Flush();
    // Writes what is buffered on the calling thread; what the worker does each interval.
    void WritePending();
    // Writes what is left and ends the worker. Later events are dropped.
    void Stop();

    long long Written() const;
    long long Dropped() const;
    const std::filesystem::path& File() const { return file_.Path(); }

private:
    void Append(std::string_view name, std::string_view parameter, const int* value, double time);
    void Run();
    // Swaps the buffers and writes the batch; called with writeMutex_ held.
    void WriteBatch();

    AnalyticsWriterSettings settings_;
    AnalyticsFile file_;

    mutable std::mutex mutex_;  // the buffer and the counters
    std::condition_variable wake_;
    std::string front_;  // filled by LogEvent
    long long frontEvents_ = 0;
    long long writtenCount_ = 0;
    long long dropped_ = 0;
    bool enabled_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    bool wakeAsked_ = false;
    bool errorLogged_ = false;

    std::mutex writeMutex_;  // one batch at a time
    std::string back_;       // the batch being written
    std::thread worker_;
};

}  // namespace pawpath

/*
 * Callers append JSON lines to front_ under a short lock; a writer then swaps that string with
 * back_ and hands it to the file with the lock released. mutex_ guards front_, the flags and the
 * counters, while writeMutex_ guards back_ and the file. Where both are needed writeMutex_ is
 * taken first, so WritePending must not be called with mutex_ held. Stop joins the worker before
 * it writes the last batch itself.
 */
#include "platform/cloud/AnalyticsWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <chrono>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

// The most a name can grow to once escaped ("\u00XX" for a control character).
constexpr std::size_t kEscapedNameBytes = AnalyticsWriter::kMaxNameBytes * 6;
constexpr std::size_t kFixedLineBytes = 96;  // keys, punctuation, time and value

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (text.size() > AnalyticsWriter::kMaxNameBytes) text = text.substr(0, AnalyticsWriter::kMaxNameBytes);
    for (const char ch : text) {
        // Unsigned, so that a byte of 0x80 or more does not compare as negative and pass for a
        // control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

}  // namespace

// The thread starts last, once both buffers have their capacity, because Run may use them at once.
AnalyticsWriter::AnalyticsWriter(AnalyticsWriterSettings settings)
    : settings_(std::move(settings)), file_(settings_.file, settings_.maxFileBytes) {
    front_.reserve(settings_.bufferBytes);
    back_.reserve(settings_.bufferBytes);
    if (settings_.background) worker_ = std::thread([this] { Run(); });
}

AnalyticsWriter::~AnalyticsWriter() { Stop(); }

void AnalyticsWriter::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void AnalyticsWriter::LogEvent(std::string_view name, double time) { Append(name, {}, nullptr, time); }

void AnalyticsWriter::LogEvent(std::string_view name, std::string_view parameter, int value, double time) {
    Append(name, parameter, &value, time);
}

void AnalyticsWriter::Append(std::string_view name, std::string_view parameter, const int* value, double time) {
    std::lock_guard lock(mutex_);
    if (!enabled_ || stopped_) return;
    // The worst case is tested before anything is added, so a refused event leaves no half line:
    // 96 + 1200 = 1296 bytes without a parameter, 2496 with one. With the default buffer of 262144
    // bytes, an event with a parameter is dropped once front_ holds more than 259648.
    const std::size_t bound = kFixedLineBytes + kEscapedNameBytes * (value ? 2 : 1);
    if (front_.size() + bound > settings_.bufferBytes) {
        ++dropped_;  // the disk is not keeping up: drop rather than grow or block the game
        return;
    }
    char number[48];
    front_ += "{\"time\":";
    // Millisecond places, correctly rounded; printf rather than to_chars, which the browser's
    // library has only for integers. Into the stack buffer: nothing is allocated.
    const int written = std::snprintf(number, sizeof number, "%.3f", time);
    // snprintf returns the length it wanted, which can pass the array, or a negative number on an
    // error; at most 47 characters are there to copy.
    front_.append(number, std::size_t(std::clamp(written, 0, int(sizeof number) - 1)));
    front_ += ",\"event\":\"";
    AppendEscaped(front_, name);
    front_ += '"';
    if (value) {
        front_ += ",\"param\":\"";
        AppendEscaped(front_, parameter);
        front_ += "\",\"value\":";
        const auto r = std::to_chars(number, number + sizeof number, *value);
        front_.append(number, r.ptr);
    }
    front_ += "}\n";
    ++frontEvents_;
    // Past half full the worker is woken early, once per batch: wakeAsked_ stays set until
    // WriteBatch takes the buffer, so later events do not notify again.
    if (!wakeAsked_ && front_.size() > settings_.bufferBytes / 2) {
        wakeAsked_ = true;
        wake_.notify_one();
    }
}

void AnalyticsWriter::WriteBatch() {
    long long events = 0;
    {
        std::lock_guard lock(mutex_);
        // back_ was cleared by the batch before, so callers go on with an empty buffer. The event
        // count must be taken under the same lock, or it would not match the lines swapped out.
        front_.swap(back_);
        events = frontEvents_;
        frontEvents_ = 0;
        wakeAsked_ = false;
    }
    std::string error;
    const bool ok = back_.empty() || file_.Append(back_, error);
    back_.clear();
    bool logError = false;
    {
        std::lock_guard lock(mutex_);
        if (ok) {
            writtenCount_ += events;
        } else {
            // A failed batch is not put back: all its events count as dropped.
            dropped_ += events;
            logError = !errorLogged_;
            errorLogged_ = true;
        }
    }
    if (logError) Log::Error(error + "; analytics events are not kept while this lasts");
}

void AnalyticsWriter::WritePending() {
    std::lock_guard write(writeMutex_);
    WriteBatch();
}

void AnalyticsWriter::Flush() { WritePending(); }

void AnalyticsWriter::Run() {
    const auto interval = std::chrono::duration<double>(settings_.flushIntervalSeconds);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, interval, [this] { return stopping_ || wakeAsked_; });
        // Read before the unlock, so the loop ends only after a write that began once the stop was
        // seen.
        const bool stop = stopping_;
        // WriteBatch locks mutex_ itself, so holding it here would deadlock.
        lock.unlock();
        WritePending();
        lock.lock();
        if (stop) return;
    }
}

void AnalyticsWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopping_ = true;
    }
    wake_.notify_one();
    // There is no thread to join when background is false; the write below then does all the work.
    if (worker_.joinable()) worker_.join();
    WritePending();
    std::lock_guard lock(mutex_);
    stopped_ = true;
}

long long AnalyticsWriter::Written() const {
    std::lock_guard lock(mutex_);
    return writtenCount_;
}

// Counts events refused for lack of room and those of failed batches, not those sent while
// collection is off or after Stop.
long long AnalyticsWriter::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace pawpath

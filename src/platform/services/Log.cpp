/*
 * Sends a log line to the terminal, an append-mode file and the innermost live capture, as far as
 * each is switched on. Info, Error, Write and Report all end in WriteLine, which escapes the text
 * and then writes under the mutex that also guards changes to the shared state.
 */
#include "platform/services/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

struct LogState {
    std::mutex mutex;
    std::unique_ptr<std::ofstream> file;
    bool echo = true;
    bool verbose = true;
    Log::Capture* capture = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::WriteLine(LogLevel level, std::string_view line, bool report) {
    // The last guard for text from outside that a caller did not escape: no control character
    // but the line break reaches the terminal or the file.
    std::string escaped;
    if (!ShownAsLines(line)) escaped = ShownLines(line);
    // An empty copy means nothing needed escaping, since escaping never shortens a text.
    const std::string_view text = escaped.empty() ? line : std::string_view(escaped);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Error ? "error: " : "";
    // With echo on and verbose off, an Info line skips the terminal, an Error goes to stderr and a
    // report to stdout.
    if (s.echo && report) {
        std::cout << text << '\n' << std::flush;
    } else if (s.echo && (level == LogLevel::Error || s.verbose)) {
        std::cerr << tag << text << '\n';
    }
    if (s.file) {
        *s.file << tag << text << '\n';
        s.file->flush();
    }
    if (s.capture) {
        // The text is stored without its tag, so Contains matches the bare, escaped line.
        s.capture->lines_.push_back({level, std::string(text)});
    }
}

void Log::Write(LogLevel level, std::string_view text) { WriteLine(level, text, false); }

void Log::Report(std::string_view text) { WriteLine(LogLevel::Info, text, true); }

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Closed before the new open, so a failure leaves no log file rather than the previous one.
    s.file.reset();
    if (path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    s.file = std::move(file);
    return true;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetVerbose(bool verbose) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

Log::Capture::Capture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Lines go to the inner capture alone until its destructor puts this one back, so captures
    // must end in reverse order of creation.
    previous_ = s.capture;
    s.capture = this;
}

Log::Capture::~Capture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = previous_;
}

bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

bool Log::Capture::ContainsError(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.level == LogLevel::Error && line.text == text) return true;
    }
    return false;
}

int Log::Capture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.text == text) ++n;
    }
    return n;
}

}  // namespace pawpath

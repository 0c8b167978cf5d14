#pragma once
// The game's log: ordinary and error lines. Every line goes to the log file in the data folder; the
// terminal shows errors and the reports a user asked for (stdout), and ordinary lines only when
// verbose. Log lines are data: tests capture them and compare exact texts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pawpath {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // A line the user asked for (a bot's results, frame figures): always on stdout, and in the file.
    static void Report(std::string_view text);

    // Also append every line to this file (opened in append mode); empty path closes it.
    static bool OpenFile(const std::string& path);
    // Silences the terminal entirely (tests that capture lines do not need the noise).
    static void SetEchoToStderr(bool echo);
    // Ordinary lines on stderr too (errors and reports always show). On until a program says.
    static void SetVerbose(bool verbose);

    // Captures lines while alive; nests.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& Lines() const { return lines_; }
        bool Contains(std::string_view text) const;        // any line equal to text
        bool ContainsError(std::string_view text) const;   // an error line equal to text
        int Count(std::string_view text) const;            // lines equal to text
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> lines_;
        Capture* previous_ = nullptr;
    };

private:
    static void WriteLine(LogLevel level, std::string_view text, bool report);
};

}  // namespace pawpath

/*
 * Tallies logged analytics events into one EventCounts and formats it as text. CountEvents finds
 * which files exist, ReadFile opens each, and CountEventLines adds its lines to the same counts,
 * so the totals span both files. Failures travel through the error string, which is written only
 * on failure: the caller passes it in empty and tests it afterwards.
 */
#include "events/EventCounts.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "platform/cloud/AnalyticsFile.h"
#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

bool ReadFile(const std::filesystem::path& file, EventCounts& counts, std::string& error) {
    // Only a regular file: a FIFO would hold the tool for ever.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && !std::filesystem::is_regular_file(status)) {
        error = ShownText(file.string()) + (std::filesystem::is_directory(status) ? " is a folder, not a file"
                                                                                  : " is not a regular file");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + ShownText(file.string());
        return false;
    }
    counts.filesRead.push_back(file);
    CountEventLines(in, ShownText(file.string()), counts);
    return true;
}

}  // namespace

void CountEventLines(std::istream& in, const std::string& fileName, EventCounts& counts) {
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        // Blank lines are numbered too, so a warning gives the line's real position in the file.
        ++number;
        // Before the peek, which sets eof at the end of the file even after a complete line.
        const bool complete = !in.eof();  // getline stopped at a '\n'
        const bool last = in.peek() == std::char_traits<char>::eof();
        if (line.empty() && complete) continue;
        // With exceptions off, bad JSON yields a discarded value, which is_object() refuses.
        // contains() must come before the indexing, which on a const object needs the key to
        // exist.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        const bool ok = event.is_object() && event.contains("event") && event["event"].is_string();
        if (!ok) {
            const std::string where = fileName + " line " + std::to_string(number);
            // Torn means a last line without its newline that also fails the test above; a whole
            // event there is still counted.
            counts.warnings.push_back(last && !complete ? "skipped a torn last line: " + where
                                                        : "skipped a line that is not an event: " + where);
            continue;
        }
        ++counts.lines;
        // The names are the file's: shown with their control characters escaped.
        const std::string name = ShownText(event["event"].get<std::string>());
        ++counts.events[name];
        // A string parameter adds a second tally: event "win" with "3" counts under "win" and "win
        // 3". Other parameter types count by name alone.
        if (auto p = event.find("param"); p != event.end() && p->is_string())
            ++counts.withParameter[name + " " + ShownText(p->get<std::string>())];
    }
}

EventCounts CountEvents(const std::filesystem::path& dataDir, const std::string& fileName, std::string& error) {
    EventCounts counts;
    const std::filesystem::path current = dataDir / fileName;
    const std::filesystem::path rotated = AnalyticsFile::RotatedPath(current);
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        error = "no data folder " + ShownText(dataDir.string());
        return counts;
    }
    const bool haveRotated = std::filesystem::exists(rotated, ec);
    const bool haveCurrent = std::filesystem::exists(current, ec);
    if (!haveRotated && !haveCurrent) {
        error = "no analytics file " + ShownText(current.string()) + " (no event has been written there yet)";
        return counts;
    }
    // A failure in either file drops all counts, so partial totals do not pass for complete ones.
    if (haveRotated && !ReadFile(rotated, counts, error)) return {};
    if (haveCurrent && !ReadFile(current, counts, error)) return {};
    return counts;
}

std::string FormatCounts(const EventCounts& counts) {
    std::string out;
    char line[64];
    // Only the number goes through the fixed buffer, padded to 8 columns, so a long name is not
    // cut.
    auto add = [&](long long n, const std::string& name) {
        std::snprintf(line, sizeof line, "%8lld  ", n);
        out += line + name + "\n";
    };
    out += "events (" + std::to_string(counts.lines) + " in all):\n";
    for (const auto& [name, n] : counts.events) add(n, name);
    out += "events by parameter:\n";
    for (const auto& [name, n] : counts.withParameter) add(n, name);
    return out;
}

}  // namespace pawpath

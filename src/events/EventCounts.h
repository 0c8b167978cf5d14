#pragma once
// Reading the analytics events a run left in its data folder: the rotated file first, then the
// current one, line by line. A line that does not parse is skipped with a warning; the last line
// of a file cut short by a kill is the one expected case of it.
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace pawpath {

struct EventCounts {
    std::map<std::string, long long> events;           // by event name
    std::map<std::string, long long> withParameter;     // "event parameter" → count
    long long lines = 0;                                // lines read as events
    std::vector<std::string> warnings;                  // one per skipped line, naming file and line
    std::vector<std::filesystem::path> filesRead;
};

// Reads `fileName` and its rotated copy in `dataDir`. Empty result with an error when neither
// exists or one cannot be read.
EventCounts CountEvents(const std::filesystem::path& dataDir, const std::string& fileName, std::string& error);
// Counts the lines of one file read from `in`; fileName names it in the warnings. Event names
// and parameters are kept with their control characters escaped, as the report shows them.
void CountEventLines(std::istream& in, const std::string& fileName, EventCounts& counts);
// The report the tool prints: one "count  name" line per event, then per event and parameter.
std::string FormatCounts(const EventCounts& counts);

}  // namespace pawpath

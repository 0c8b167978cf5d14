// pawpath-events --data-dir DIR [--file NAME]: counts the analytics events a run left in DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "events/EventCounts.h"

namespace {

constexpr const char* kUsage =
    "usage: pawpath-events --data-dir DIR [--file NAME]\n"
    "  --data-dir DIR   the game's data folder\n"
    "  --file NAME      the analytics file in it (default analytics.jsonl)\n";

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name in argv[0], so args holds just the options and their values.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    std::string file = "analytics.jsonl";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        // An option that comes last has no value, so it falls through to the final branch and is
        // reported there. A value is taken as it stands: in "--data-dir --file x" the folder
        // becomes "--file", and "x" is then the unknown option.
        if (args[i] == "--data-dir" && hasValue) {
            dataDir = args[++i];
        } else if (args[i] == "--file" && hasValue) {
            file = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "pawpath-events: unknown or incomplete option '%s'\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "pawpath-events: --data-dir is needed\n%s", kUsage);
        return 2;
    }
    // An explicit empty value replaces the default name, so emptiness is tested here too;
    // "logs/a.jsonl" ends with exit code 2.
    if (file.empty() || file.find('/') != std::string::npos) {
        std::fprintf(stderr, "pawpath-events: --file needs a plain file name in the data folder\n");
        return 2;
    }
    std::string error;
    const pawpath::EventCounts counts = pawpath::CountEvents(dataDir, file, error);
    // Exit code 1 means the events could not be read, 2 a bad command line.
    if (!error.empty()) {
        std::fprintf(stderr, "pawpath-events: %s\n", error.c_str());
        return 1;
    }
    // Warnings go to stderr, so stdout carries just the report and can be piped; skipped lines
    // leave the exit code at 0.
    for (const std::string& warning : counts.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    std::fputs(pawpath::FormatCounts(counts).c_str(), stdout);
    return 0;
}

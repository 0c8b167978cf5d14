// pawpath-events --data-dir DIR [--file NAME]: counts the analytics events a run left in DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "events/EventCounts.h"

namespace {

constexpr const char* kUsage =
    "usage: pawpath-events --data-dir DIR [--file NAME]\n"
    "\n"
    "Counts the analytics events a Pawpath run left in its data folder, one line per event name\n"
    "(and parameter), most frequent first.\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR   the game's data folder (required; the player's own is\n"
    "                   $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath)\n"
    "  --file NAME      the analytics file in it, a plain file name (default analytics.jsonl)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 counted, 1 the file could not be read, 2 a bad option.\n";

// A bad command line: one line, so the reason stays on the screen.
int Fail(const std::string& why) {
    // Returns the status for main to return; 2 keeps a bad command line apart from 1, a failed
    // read.
    std::fprintf(stderr, "pawpath-events: %s (see pawpath-events --help)\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    std::string file = "analytics.jsonl";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // With two arguments, index 0 has a value after it (1 < 2) and index 1 has none.
        const bool hasValue = i + 1 < args.size();
        // Options are handled from left to right, so --help ends the run at once, but an unknown
        // option before it fails first.
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (args[i] != "--data-dir" && args[i] != "--file") {
            return Fail("unknown option '" + args[i] + "': the options are --data-dir, --file, --help");
        } else if (!hasValue) {
            return Fail(args[i] + " needs a value");
        } else if (args[i] == "--data-dir") {
            // The ++i consumes the value, so the loop does not take it for an option. A repeated
            // option keeps its last value.
            dataDir = args[++i];
        } else {
            file = args[++i];
        }
    }
    if (dataDir.empty()) return Fail("--data-dir is needed");
    // The name is later joined to the folder as a path, where a slash could lead into another
    // folder and an absolute path would replace the folder entirely.
    if (file.empty() || file.find('/') != std::string::npos) return Fail("--file needs a plain file name in the data folder");
    std::string error;
    const pawpath::EventCounts counts = pawpath::CountEvents(dataDir, file, error);
    // The string is the only sign of failure; the counts alone could simply be empty.
    if (!error.empty()) {
        std::fprintf(stderr, "pawpath-events: %s\n", error.c_str());
        return 1;
    }
    // Skipped lines go to stderr and leave the exit status at 0, so stdout holds just the report.
    for (const std::string& warning : counts.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    std::fputs(pawpath::FormatCounts(counts).c_str(), stdout);
    return 0;
}

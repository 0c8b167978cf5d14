// pawpath-progress: writes the saved level (and score) into a data folder, so that a run of the
// game, a soak run or a measurement can start on any level:
//
//   pawpath-progress --data-dir DIR --level 97 [--score 0]
//   pawpath --headless --autoplay --levels 1 --data-dir DIR --stats
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommonDefine.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

namespace {

constexpr const char* kUsage =
    "usage: pawpath-progress --data-dir DIR --level N [--score S]\n"
    "\n"
    "Writes the saved level (and score) of Pawpath into a data folder, so that a run of the game\n"
    "can start on any level, e.g.:\n"
    "  pawpath-progress --data-dir DIR --level 97\n"
    "  pawpath --headless --autoplay --levels 1 --data-dir DIR --stats\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR   the game's data folder (required: the player's own progress, in\n"
    "                   $XDG_DATA_HOME/pawpath or ~/.local/share/pawpath, is written only when\n"
    "                   named); the progress is kept in DIR/pawpath.db\n"
    "  --level N        the level to start on, 1 to 2147483647 (required)\n"
    "  --score S        the score, 0 to 2147483647 (default: the saved score stays)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 saved, 1 the folder could not hold the progress, 2 a bad option.\n";

std::optional<int> WholeNumber(std::string_view text, int atLeast) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < atLeast) return std::nullopt;
    return value;
}

// A bad command line: one line, so the reason stays on the screen.
int Fail(const std::string& why) {
    std::fprintf(stderr, "pawpath-progress: %s (see pawpath-progress --help)\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string dataDir;
    std::optional<int> level, score;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--data-dir" && arg != "--level" && arg != "--score")
            return Fail("unknown option '" + std::string(arg) + "': the options are --data-dir, --level, --score, --help");
        if (i + 1 >= args.size()) return Fail(std::string(arg) + " needs a value");
        const std::string_view value = args[++i];
        if (arg == "--data-dir") {
            if (value.empty()) return Fail("--data-dir needs a folder");
            dataDir = std::string(value);
        } else if (arg == "--level") {
            if (!(level = WholeNumber(value, 1))) return Fail("--level needs a whole number from 1 to 2147483647");
        } else if (!(score = WholeNumber(value, 0))) {
            return Fail("--score needs a whole number from 0 to 2147483647");
        }
    }
    // The user's own progress is never written by accident: the folder must be named.
    if (dataDir.empty()) return Fail("--data-dir is required");
    if (!level) return Fail("--level is required");

    pawpath::Services::Start(pawpath::DataFolder::Resolve(dataDir));
    // A folder that cannot hold the store leaves it in memory: nothing would be kept.
    const bool persistent = pawpath::KeyValueStore::Shared().IsPersistent();
    if (score) {
        pawpath::CommonDefine::SetLevelAndScore(*level, *score);
    } else {
        pawpath::CommonDefine::CurrentLevel(*level);
    }
    const bool saved = persistent && pawpath::CommonDefine::CurrentLevel() == *level &&
                       (!score || pawpath::CommonDefine::CurrentScore() == *score);
    pawpath::Services::Stop();
    if (!saved) {
        // Not a usage error: the folder could not be used.
        std::fprintf(stderr, "pawpath-progress: the store in '%s' could not be written\n", dataDir.c_str());
        return 1;
    }
    std::printf("saved level %d, score %d in %s\n", *level, score.value_or(0), dataDir.c_str());
    return 0;
}

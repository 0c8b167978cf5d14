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

constexpr const char* kUsage = "usage: pawpath-progress --data-dir DIR --level N [--score S]\n";

std::optional<int> WholeNumber(std::string_view text, int atLeast) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < atLeast) return std::nullopt;
    return value;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "pawpath-progress: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string dataDir;
    std::optional<int> level, score;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (i + 1 >= args.size()) return Fail("'" + std::string(arg) + "' needs a value");
        const std::string_view value = args[++i];
        if (arg == "--data-dir") {
            dataDir = std::string(value);
        } else if (arg == "--level") {
            if (!(level = WholeNumber(value, 1))) return Fail("--level needs a whole number above 0");
        } else if (arg == "--score") {
            if (!(score = WholeNumber(value, 0))) return Fail("--score needs a whole number, 0 or more");
        } else {
            return Fail("unknown option '" + std::string(arg) + "'");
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
    if (!saved) return Fail("the store in '" + dataDir + "' could not be written");
    std::printf("saved level %d, score %d in %s\n", *level, score.value_or(0), dataDir.c_str());
    return 0;
}

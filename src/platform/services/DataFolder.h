#pragma once
// The folder that holds everything the game writes: the saved settings, the log and the analytics
// events. It is --data-dir when given, else $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath.
// Nothing is ever written next to the binary.
#include <filesystem>
#include <string_view>

namespace pawpath {

class DataFolder {
public:
    static constexpr std::string_view kStoreFileName = "pawpath.db";
    static constexpr std::string_view kLogFileName = "pawpath.log";
    static constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";  // unless the services file names another

    // Picks the folder (explicitDir wins when not empty) and creates it with its parents.
    // When it cannot be found or created, one error line is logged and Ready() is false.
    static DataFolder Resolve(const std::filesystem::path& explicitDir = {});
    // Where the folder would be, from the environment, without creating anything; empty when
    // neither XDG_DATA_HOME nor HOME is set.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Root() const { return root_; }
    // True when Root() exists as a folder.
    bool Ready() const { return ready_; }

    std::filesystem::path StoreFile() const { return root_ / kStoreFileName; }
    std::filesystem::path LogFile() const { return root_ / kLogFileName; }
    std::filesystem::path AnalyticsFile() const { return root_ / kAnalyticsFileName; }

private:
    DataFolder(std::filesystem::path root, bool ready) : root_(std::move(root)), ready_(ready) {}

    std::filesystem::path root_;
    bool ready_;
};

}  // namespace pawpath

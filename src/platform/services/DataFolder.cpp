#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path DataFolder::DefaultRoot() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "pawpath";
    if (auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "pawpath";
    return {};
}

DataFolder DataFolder::Resolve(const std::filesystem::path& explicitDir) {
    std::filesystem::path root = explicitDir.empty() ? DefaultRoot() : explicitDir;
    if (root.empty()) {
        Log::Error("No data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return DataFolder({}, false);
    }
    // Only the forms that report through an error code: a name too long, a loop of links or a
    // parent that cannot be searched is a reason to say, not an exception.
    std::error_code error;
    std::filesystem::create_directories(root, error);
    std::error_code lookError;
    if (!std::filesystem::is_directory(root, lookError)) {
        const std::string reason = error       ? error.message()
                                   : lookError ? lookError.message()
                                               : "not a folder";
        Log::Error("Cannot create the data folder " + root.string() + ": " + reason);
        return DataFolder(std::move(root), false);
    }
    return DataFolder(std::move(root), true);
}

}  // namespace pawpath

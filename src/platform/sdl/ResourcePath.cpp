/*
 * Finds the data folder and turns a resource name into a file inside it. A name is checked twice:
 * first as text, before the disk is touched, then again once the file found has had its links
 * resolved, because a plain-looking name can still be a link to somewhere else. The folder is
 * resolved too, so it may itself be reached through a link.
 */
#include "platform/sdl/ResourcePath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include <SDL.h>

#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace fs = std::filesystem;
namespace {

// The order is that of the search: with both a .ogg and a .wav present, the .ogg is taken. The
// arrays are static because the span only points at them.
std::span<const std::string_view> Extensions(ResourceKind kind) {
    static constexpr std::array<std::string_view, 1> picture{".png"};
    static constexpr std::array<std::string_view, 2> sound{".ogg", ".wav"};
    static constexpr std::array<std::string_view, 2> font{".ttf", ".otf"};
    switch (kind) {
        case ResourceKind::Picture: return picture;
        case ResourceKind::Sound: return sound;
        case ResourceKind::Font: return font;
    }
    return {};
}

void Refuse(std::string_view name) {
    Log::Error("Resource refused, it leaves the resource folder: " + std::string(name));
}

// Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it would end up
// inside.
bool LexicallyInside(const fs::path& relative) {
    if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
    return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

// Part by part rather than as text, so /data/Resources2/x does not count as inside
// /data/Resources. Both paths must already be canonical.
bool IsWithin(const fs::path& file, const fs::path& folder) {
    auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
    return d == folder.end();
}

}  // namespace

fs::path InstalledAssetsFolder() {
    // Looked up once: where the running binary is does not change.
    static const fs::path installed = [] {
        std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
        if (!base) return fs::path();
        std::error_code ec;
        const fs::path data = (fs::path(base.get()) / ".." / PAWPATH_INSTALL_DATA_DIR).lexically_normal();
        return fs::is_regular_file(data / "levels.json", ec) ? data : fs::path();
    }();
    return installed;
}

fs::path AssetsFolder() {
    if (const char* env = std::getenv("PAWPATH_ASSETS"); env && *env) return fs::path(env);
    if (fs::path installed = InstalledAssetsFolder(); !installed.empty()) return installed;
    return fs::path(PAWPATH_ASSETS_DIR);
}

fs::path ResourcesFolder() { return AssetsFolder() / "Resources"; }

std::optional<fs::path> ResolveResource(const fs::path& folder, std::string_view name, ResourceKind kind) {
    // A zero byte would cut the name short where the system opens it, so the file opened would not
    // be the one checked.
    if (name.empty() || name.find('\0') != std::string_view::npos || !LexicallyInside(fs::path(name))) {
        Refuse(name);
        return std::nullopt;
    }
    const auto extensions = Extensions(kind);
    const bool hasExtension = std::any_of(extensions.begin(), extensions.end(),
                                          [&](std::string_view ext) { return name.ends_with(ext); });
    std::error_code ec;
    // Empty when the folder cannot be resolved; tryFile then finds nothing and the name is
    // reported as not found.
    const fs::path root = fs::canonical(folder, ec);
    auto tryFile = [&](const fs::path& file) -> std::optional<fs::path> {
        std::error_code err;
        if (root.empty() || !fs::is_regular_file(file, err)) return std::nullopt;
        fs::path real = fs::canonical(file, err);
        if (err) return std::nullopt;
        return real;
    };
    std::optional<fs::path> found;
    if (hasExtension) found = tryFile(folder / fs::path(name));
    for (std::size_t i = 0; !found && i < extensions.size(); ++i) {
        // Appended, not replaced: "Bat.v2" becomes "Bat.v2.png".
        found = tryFile(folder / fs::path(std::string(name) + std::string(extensions[i])));
    }
    if (!found) {
        Log::Error("Resource not found: " + std::string(name));
        return std::nullopt;
    }
    if (!IsWithin(*found, root)) {
        Refuse(name);
        return std::nullopt;
    }
    return found;
}

}  // namespace pawpath::sdl

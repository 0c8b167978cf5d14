#pragma once
// Where a resource name ("Animals/Bat", "Audios/SE_Button") lives under the Resources folder.
// Names may come from data, so a name that would leave the folder is refused.
#include <filesystem>
#include <optional>
#include <string_view>

namespace pawpath::sdl {

enum class ResourceKind { Picture, Sound, Font };

// The game's data folder (level table, settings files, Resources/): $PAWPATH_ASSETS when the
// variable is set; else, for an installed game, share/pawpath beside the binary's bin/ folder
// when it holds the level table; else the source tree's assets/ the build was made from.
std::filesystem::path AssetsFolder();
// AssetsFolder()/Resources.
std::filesystem::path ResourcesFolder();

// The file for `name`, trying the extensions of its kind (.png; .ogg, .wav; .ttf, .otf) unless the
// name already ends in one. Refused names (absolute, "..", a link that resolves outside the
// folder) and missing resources give nullopt after one error line naming them.
std::optional<std::filesystem::path> ResolveResource(const std::filesystem::path& folder, std::string_view name,
                                                     ResourceKind kind);

}  // namespace pawpath::sdl

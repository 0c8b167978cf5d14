#pragma once
// Store pages of our other games. The identifier comes from scene data, so it is checked before
// it becomes part of a link: letters, digits, underscores and dots in dot-separated names that
// each start with a letter, at most kMaxStoreIdLength characters.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pawpath {

class StoreLink {
public:
    static constexpr std::size_t kMaxStoreIdLength = 150;
    static constexpr std::string_view kFormat = "market://details?id={0}";

    // Opens a link and says whether it worked (the platform's opener; tests pass their own).
    using Opener = std::function<bool(const std::string& url)>;

    static bool IsStoreId(std::string_view id);
    // The store link for a valid identifier; otherwise nothing, after one error line.
    static std::optional<std::string> For(std::string_view id);
    // Builds the link and hands it to `open`; false when the identifier is refused or the opener fails.
    static bool Open(std::string_view id, const Opener& open);
};

}  // namespace pawpath

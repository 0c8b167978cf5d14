// The store-link check on any identifier: a link is built only from letters, digits, underscores
// and dots in dot-separated names that start with a letter, and it is exactly the store's format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/Log.h"
#include "screens/StoreLink.h"

namespace {

// The rule written out again, the plain way, to check the game's against.
bool PlainRule(std::string_view id) {
    if (id.empty() || id.size() > pawpath::StoreLink::kMaxStoreIdLength) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = id.find('.', start);
        const std::string_view name = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (name.empty()) return false;
        const char first = name.front();
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
        for (char c : name) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            if (!ok) return false;
        }
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pawpath::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view id(reinterpret_cast<const char*>(data), size);
    const bool valid = pawpath::StoreLink::IsStoreId(id);
    if (valid != PlainRule(id)) std::abort();
    const auto link = pawpath::StoreLink::For(id);
    if (link.has_value() != valid) std::abort();
    if (link && *link != "market://details?id=" + std::string(id)) std::abort();
    return 0;
}

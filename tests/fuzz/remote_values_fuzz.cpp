// The remote-settings answer on any bytes: refused, or read so that every value kept is the
// document's own 64-bit integer and every 64-bit integer of the document is kept.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/cloud/RemoteValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const pawpath::RemoteValueMap known = {{"title_ads_type", 2}, {"time_appear_title", 40}};
    const pawpath::RemoteValuesRead read = pawpath::ReadRemoteValues(body, known);
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (read.ok != (!doc.is_discarded() && doc.is_object())) std::abort();
    if (!read.ok) return 0;
    std::size_t integers = 0;
    for (const auto& [key, value] : doc.items()) {
        const bool fits = value.is_number_integer() &&
                          (!value.is_number_unsigned() ||
                           value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
        if (!fits) continue;
        ++integers;
        const auto it = read.values.find(key);
        if (it == read.values.end() || it->second != value.get<std::int64_t>()) std::abort();
    }
    if (integers != read.values.size()) std::abort();
    return 0;
}

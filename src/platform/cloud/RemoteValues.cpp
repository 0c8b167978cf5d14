/*
 * Turns the text of a settings answer into a map of 64-bit integers. Text that is not a JSON
 * object refuses the whole answer, while a bad value costs only its own key and is reported only
 * when the caller knows that key.
 */
#include "platform/cloud/RemoteValues.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

const char* JsonKind(const nlohmann::json& value) {
    if (value.is_string()) return "a string";
    if (value.is_number_float()) return "a number with a fraction";
    if (value.is_boolean()) return "true or false";
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "not a number";
}

}  // namespace

RemoteValuesRead ReadRemoteValues(std::string_view body, const RemoteValueMap& known) {
    RemoteValuesRead read;
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        read.error = "the answer is not JSON; refused";
        return read;
    }
    if (!doc.is_object()) {
        read.error = "the answer is not a JSON object of values; refused";
        return read;
    }
    for (const auto& [key, value] : doc.items()) {
        const bool isKnown = known.count(key) > 0;
        // The parser marks non-negative integers as unsigned, and is_number_integer is true for
        // them too, so this test must come first: 9223372036854775807 is stored, while
        // 9223372036854775808 would otherwise wrap to a negative value.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                read.values[key] = static_cast<std::int64_t>(u);
            } else if (isKnown) {
                read.keyErrors.push_back("'" + ShownText(key) + "' is beyond 64 bits; its default is kept");
            }
        } else if (value.is_number_integer()) {
            read.values[key] = value.get<std::int64_t>();
        } else if (isKnown) {
            // A key outside `known` has no default to keep, so it is skipped silently.
            read.keyErrors.push_back("'" + ShownText(key) + "' is " + JsonKind(value) + ", not a whole number; its default is kept");
        }
    }
    read.ok = true;
    return read;
}

}  // namespace pawpath

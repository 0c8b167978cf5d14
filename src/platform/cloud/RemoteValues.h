#pragma once
// Reading a remote-settings answer: a JSON object whose values are 64-bit integers. Pure, so the
// fuzz target and the tests use it directly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pawpath {

using RemoteValueMap = std::map<std::string, std::int64_t, std::less<>>;

struct RemoteValuesRead {
    bool ok = false;
    std::string error;                   // why the whole answer is refused
    RemoteValueMap values;               // every key whose value is a 64-bit integer
    std::vector<std::string> keyErrors;  // the keys of `known` that are something else, and why
};

RemoteValuesRead ReadRemoteValues(std::string_view body, const RemoteValueMap& known);

}  // namespace pawpath

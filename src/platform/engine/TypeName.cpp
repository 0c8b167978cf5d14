#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace pawpath {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    &std::free);
    std::string name = (status == 0 && raw) ? raw.get() : type.name();
    // The bare class name, as the game spells it: drop every enclosing namespace or class
    // (outside template arguments), then our namespace inside them.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
    }
    name.erase(0, start);
    const std::string prefix = "pawpath::";
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) name.erase(at, prefix.size());
    return name;
}

}  // namespace pawpath

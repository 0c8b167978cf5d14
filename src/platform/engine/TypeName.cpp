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
    // Drop every "pawpath::" so nested names read as the game spells them.
    const std::string prefix = "pawpath::";
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) name.erase(at, prefix.size());
    return name;
}

}  // namespace pawpath

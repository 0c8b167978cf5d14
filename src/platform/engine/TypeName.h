#pragma once
// The bare name of a C++ type ("SoundManager", not a mangled symbol nor a namespaced one), for
// log lines and for naming holder objects after their component.
#include <string>
#include <typeinfo>

namespace pawpath {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledTypeName(typeid(T));
}

}  // namespace pawpath

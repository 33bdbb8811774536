#pragma once
#include <string>
#include <typeinfo>

namespace engine {

std::string demangle(const char* mangled);

// Full type name as written in the source (with namespaces), e.g. "BackKeyManager".
template <class T>
const std::string& typeName() {
    static const std::string name = demangle(typeid(T).name());
    return name;
}

// The name without namespaces or template arguments' namespaces, e.g. "AlphaLoading".
std::string shortTypeName(const std::string& fullName);

}  // namespace engine

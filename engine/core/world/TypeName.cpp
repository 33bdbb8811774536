/*
 * Turns mangled type names into readable ones and shortens them.
 */
#include "engine/core/world/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : mangled;
    // __cxa_demangle allocates its result with malloc, so it is freed here after the copy.
    std::free(out);
    return result;
}

std::string shortTypeName(const std::string& fullName) {
    auto lt = fullName.find('<');
    // Cut at '<' first, so "a::B<c::D>" gives "B<c::D>".
    std::string head = fullName.substr(0, lt);
    auto pos = head.rfind("::");
    std::string base = pos == std::string::npos ? head : head.substr(pos + 2);
    return lt == std::string::npos ? base : base + fullName.substr(lt);
}

}  // namespace engine

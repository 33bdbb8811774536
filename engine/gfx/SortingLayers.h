#pragma once
#include <string>
#include <vector>

namespace engine {

// Named world draw layers, back to front; "Default" is always first.
class SortingLayers {
public:
    // Adds a layer in front of the others (its index if it exists already).
    static int add(const std::string& name);
    // Index of a layer; an unknown name is logged once and draws as "Default" (0).
    static int indexOf(const std::string& name);
    static bool exists(const std::string& name);
    static const std::vector<std::string>& names();
    // Back to just "Default".
    static void reset();
};

}  // namespace engine

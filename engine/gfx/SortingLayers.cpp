/*
 * Keeps one process-wide list of layer names, where a name's position is its draw index. The list
 * and the set of names already warned about are function-local statics, created on first use, and
 * nothing here locks them.
 */
#include "engine/gfx/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
std::set<std::string>& warned() {
    static std::set<std::string> w;
    return w;
}
}  // namespace

int SortingLayers::add(const std::string& name) {
    auto& l = layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return int(it - l.begin());
    // Appending leaves earlier indices as they were; they hold until reset.
    l.push_back(name);
    return int(l.size()) - 1;
}

int SortingLayers::indexOf(const std::string& name) {
    auto& l = layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return int(it - l.begin());
    // insert reports true just once per name, so repeated lookups do not flood the log.
    if (warned().insert(name).second) Log::warning("sorting layer '" + name + "' is not registered; drawn as Default");
    return 0;
}

bool SortingLayers::exists(const std::string& name) {
    auto& l = layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

const std::vector<std::string>& SortingLayers::names() { return layers(); }

void SortingLayers::reset() {
    layers() = {"Default"};
    warned().clear();
}

}  // namespace engine

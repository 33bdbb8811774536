#include "state/catalogue/BuiltInSongLists.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

namespace {

BuiltInSongLists& tables() {
    static BuiltInSongLists t;
    return t;
}

bool& isInstalled() {
    static bool installed = false;
    return installed;
}

bool containsIgnoreCase(std::span<const std::string_view> list, std::string_view id) {
    const std::string wanted = engine::unicode::toLower(id);
    for (std::string_view entry : list) {
        if (engine::unicode::toLower(entry) == wanted) return true;
    }
    return false;
}

}  // namespace

void BuiltInSongLists::install(const BuiltInSongLists& t) {
    tables() = t;
    isInstalled() = true;
}

const BuiltInSongLists& BuiltInSongLists::installed() {
    static bool warned = false;
    if (!isInstalled() && !warned) {
        warned = true;
        engine::Log::warning("BuiltInSongLists: read before the song list installed its tables; they read as empty");
    }
    return tables();
}

bool BuiltInSongLists::isBuiltInSong(std::string_view id) { return containsIgnoreCase(installed().listSongIds, id); }

bool BuiltInSongLists::isDefaultUnlocked(std::string_view id) {
    return containsIgnoreCase(installed().listSongIdsDefaultUnlock, id);
}

/*
 * Answers whether an id is in one of the built-in tables by a linear scan that lower-cases both
 * sides.
 */
#include "state/BuiltInSongLists.h"

#include <span>
#include <string>

#include "engine/text/Unicode.h"

namespace {

bool containsIgnoreCase(std::span<const std::string_view> list, std::string_view id) {
    const std::string wanted = engine::unicode::toLower(id);
    for (std::string_view entry : list) {
        // "Meo-Mun_Bai-Hat-Moi" matches "meo-mun_bai-hat-moi"; an empty table gives false.
        if (engine::unicode::toLower(entry) == wanted) return true;
    }
    return false;
}

}  // namespace

bool BuiltInSongLists::isBuiltInSong(std::string_view id) { return containsIgnoreCase(listSongIds, id); }

bool BuiltInSongLists::isDefaultUnlocked(std::string_view id) {
    return containsIgnoreCase(listSongIdsDefaultUnlock, id);
}

#pragma once
#include <span>
#include <string_view>

// A view of the id tables of the songs that ship with the game. The tables themselves belong to
// the free-play song list (menus/), which installs them here at start-up so the game state can
// read them without seeing the menus. Before they are installed every table reads as empty and
// the first read logs a warning.
struct BuiltInSongLists {
    // Lower-case "singer-part_title-part"; the first one is also the default last song.
    std::span<const std::string_view> listSongIds;
    std::span<const std::string_view> listSongIdsDefaultUnlock;
    std::span<const std::string_view> listNewsSongIds;
    // Songs whose second character is free from the start (read by the character swap).
    std::span<const std::string_view> defaultUnlockSongIds;

    static void install(const BuiltInSongLists& tables);
    static const BuiltInSongLists& installed();

    // Membership in the built-in tables ignores letter case.
    static bool isBuiltInSong(std::string_view id);
    static bool isDefaultUnlocked(std::string_view id);
};

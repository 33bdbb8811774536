#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/Music.h"

namespace assetgen {

// The menu melody "bg_music_data": the sung melody of a built-in song as groups of notes that
// start together, {"notes": [[{"note_id": key, "length": seconds}, ...], ...]}.
struct MenuMelody {
    // Enough for a long walk through the menus before it starts over.
    static constexpr int kMaxGroups = 48;
    static constexpr const char* kSongId = "gio-som_pho-dem-mua";

    static nlohmann::json fromPlan(const SongPlan& plan);
    static bool write(const std::string& outDir, const std::string& title, std::string& error);
};

}  // namespace assetgen

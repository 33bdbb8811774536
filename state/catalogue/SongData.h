#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "state/catalogue/Song.h"

// The song catalogue, ordered by week: the level controller plays it in list order and the
// first entry of each week starts that week.
class SongData {
public:
    std::vector<Song> listSong;

    void ClearSongs();
    // Note the argument order differs from Song's constructor.
    void AddSong(const std::string& songName, const std::string& fileId, const std::string& singer,
                 const std::string& id);

    // Index of the first song whose id matches exactly (case-sensitive); -1 when none.
    int indexOf(std::string_view id) const;
    const Song* find(std::string_view id) const;
    Song* find(std::string_view id);

    // Replaces the list with the catalogue in `text`. Broken text or a wrong shape logs an error
    // and leaves an empty catalogue; answers whether the text was usable.
    bool loadFromJson(std::string_view text, std::string_view what = "song catalogue");
    // The packaged catalogue, read through the running App's resources; empty (and an error
    // line) when it is missing or broken.
    static SongData load(const std::string& assetPath = kAssetPath);

    static constexpr const char* kAssetPath = "SongData";
};

#pragma once
#include <string>

namespace assetgen {

// Renders the free-play song list's pictures (row and notice panels, disc avatars, favourite
// hearts, lock, buttons, tab headers, search box, character portraits and their marks, stars,
// the unlock-song screen, the background) from assets/art/songlist into art/songlist/*.png.
// art/songlist/index.json is written last, so its presence means every picture is there.
class SongListArt {
public:
    static constexpr int kDiscCount = 12;
    static bool writeAll(const std::string& artDir, const std::string& outDir, std::string& error);
};

}  // namespace assetgen

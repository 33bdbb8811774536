#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Sprite;

// What the simulated networks advertise: the game's own house ads, read from "HouseAds.json"
// among the assets ({"ads": [{"headline", "line", "picture", "action", "song"}]}). Each call
// takes the next ad in turn. A missing or broken file logs once and gives a plain ad with no
// picture. A house ad is for one of our songs: its action closes the ad and hands the song to
// openSong, which the game sets while a song list is on screen (none: the ad just closes).
struct HouseAd {
    std::string headline = "Ballad Lane";
    std::string line = "Hát cùng bạn bè mỗi ngày";
    std::string action = "Chơi ngay";
    std::shared_ptr<Sprite> picture;  // null when the build has none
    std::string song;                 // the song's id; empty for the plain ad

    static inline std::function<void(const std::string& song)> openSong;

    static HouseAd next();
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

namespace engine {

class Sprite;

// What the simulated networks advertise: the game's own house ads, read from "HouseAds.json"
// among the assets ({"ads": [{"headline", "line", "picture", "action"}]}). Each call takes the
// next ad in turn. A missing or broken file logs once and gives a plain ad with no picture.
struct HouseAd {
    std::string headline = "Ballad Lane";
    std::string line = "Hát cùng bạn bè mỗi ngày";
    std::string action = "Chơi ngay";
    std::shared_ptr<Sprite> picture;  // null when the build has none

    static HouseAd next();
};

}  // namespace engine

#pragma once
#include <string>

namespace assetgen {

// Renders the menus' pictures (mode screen cards and difficulty badges, the week panel with its
// track slots, lock panel and buttons, the round icon buttons, the popup frames) from
// assets/art/menus into art/menus, then writes art/menus/index.json naming each picture with its
// size and baked label. The index is written last, so its presence means every picture is there.
class MenuArt {
public:
    static bool writeAll(const std::string& artDir, const std::string& outDir, std::string& error);
};

}  // namespace assetgen

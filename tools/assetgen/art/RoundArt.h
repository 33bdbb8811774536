#pragma once
#include <string>

namespace assetgen {

// Renders the round's own pictures (note boxes, tap area, count-down, panels, buttons, tutorial
// pages) and the boot and title screens from assets/art/round and assets/art/title, then writes
// art/round/index.json naming each picture with its size, pixels per unit and pivot, and
// art/round/laneColors.json with the lane particle colours. The index is written last, so its
// presence means every picture it names is there.
class RoundArt {
public:
    static bool writeAll(const std::string& artDir, const std::string& outDir, std::string& error);
};

}  // namespace assetgen

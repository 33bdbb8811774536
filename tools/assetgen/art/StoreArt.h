#pragma once
#include <string>

namespace assetgen {

// The free-play panels' pictures: the ball store (balls, cells, diamond, panel), the results
// panel and revival dialog (stars, glows, time bar), the rating prompt, the nickname popup and
// the rank board, and the menu buttons that open them. Written to art/store/ with an index.json.
struct StoreArt {
    static constexpr int kBallCount = 7;
    static bool writeAll(const std::string& artDir, const std::string& outDir, std::string& error);
};

}  // namespace assetgen

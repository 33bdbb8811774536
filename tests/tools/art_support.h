#pragma once
// Helpers of the art tests: the generated assets and their JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/gfx/Image.h"
#include "tests/tools/assetgen_support.h"

namespace art_test {

using assetgen_test::assetsDir;
using assetgen_test::readFile;

inline nlohmann::json readJson(const std::filesystem::path& p) {
    return nlohmann::json::parse(readFile(p), nullptr, false);
}

// An asset path as the game names it ("art/hero/Idle_0") exists as PNG or JSON.
inline bool assetExists(const std::string& asset) {
    for (const char* ext : {".png", ".json"})
        if (std::filesystem::exists(assetsDir() / (asset + ext))) return true;
    return false;
}

// An indexed picture ({"path", "width", "height"}) is there at its size and drawn: a fair share of
// visible pixels, and not one flat colour (a white spark tinted at run time varies in alpha only).
inline void expectDrawnPicture(const nlohmann::json& pic) {
    auto img = engine::loadPng((assetsDir() / (pic["path"].get<std::string>() + ".png")).string());
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, pic["width"].get<int>());
    EXPECT_EQ(img->height, pic["height"].get<int>());
    size_t visible = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < img->rgba.size(); i += 4) {
        if (img->rgba[i + 3] < 16) continue;
        ++visible;
        if (colours.size() < 8)
            colours.insert(uint32_t(img->rgba[i]) << 24 | uint32_t(img->rgba[i + 1]) << 16 |
                           uint32_t(img->rgba[i + 2]) << 8 | img->rgba[i + 3]);
    }
    EXPECT_GT(visible, img->rgba.size() / 4 / 20);
    EXPECT_GE(colours.size(), 2u);
}

inline std::vector<std::string> characterNames() {
    std::vector<std::string> out;
    auto roster = readJson(std::filesystem::path(BALLAD_SOURCE_DIR) / "assets/art/roster.json");
    for (const auto& c : roster["characters"]) out.push_back(c["name"].get<std::string>());
    return out;
}

}  // namespace art_test

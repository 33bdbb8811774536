#pragma once
// Helpers of the art tests: the generated assets and their JSON.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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

inline std::vector<std::string> characterNames() {
    std::vector<std::string> out;
    auto roster = readJson(std::filesystem::path(BALLAD_SOURCE_DIR) / "assets/art/roster.json");
    for (const auto& c : roster["characters"]) out.push_back(c["name"].get<std::string>());
    return out;
}

}  // namespace art_test

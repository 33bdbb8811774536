#pragma once
#include <string>
#include <vector>

namespace assetgen {

// The game's sound effects and short music clips under "Audio/".
class Effects {
public:
    static std::vector<std::string> names();
    // Writes every clip as "<dir>/Audio/<name>.flac"; false (with the cause) on the first failure.
    static bool writeAll(const std::string& outDir, std::string& error);
};

}  // namespace assetgen

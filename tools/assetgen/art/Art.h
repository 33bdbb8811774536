#pragma once
#include <string>

namespace assetgen {

// Renders the drawings of assets/art into sprite frames and writes what the round loads with
// them: animator controllers and character descriptions under art/, stage descriptions under
// maps/. `only` limits the run to one character (for quick checks); empty renders everything.
class Art {
public:
    static bool writeAll(const std::string& artDir, const std::string& catalogue, const std::string& outDir,
                         const std::string& only, std::string& error);
};

}  // namespace assetgen

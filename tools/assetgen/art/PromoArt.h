#pragma once
#include <string>

namespace assetgen {

// Renders the promotional pictures, the share and more-games buttons and the panel's close button from
// assets/art/promo into art/promo/ as PNG, each at its drawing's own size.
class PromoArt {
public:
    static bool writeAll(const std::string& artDir, const std::string& outDir, std::string& error);
};

}  // namespace assetgen

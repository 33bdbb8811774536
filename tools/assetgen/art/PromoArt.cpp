/*
 * Loads a fixed table of drawings into memory, then hands them to renderSvgsInParallel as one
 * batch that writes a PNG for each under art/promo. A drawing that cannot be opened ends the run
 * with its name in error, before any rendering starts.
 */
#include "tools/assetgen/art/PromoArt.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/assetgen/art/SvgPose.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {
struct Item {
    const char* name;
    int width, height;
};
// Rendered at twice the drawing's size, so they stay sharp on the reference canvas.
constexpr Item kItems[] = {{"local0", 1200, 720}, {"local1", 1200, 720}, {"local2", 1200, 720},
                           {"share", 280, 280},   {"more", 280, 280},    {"close", 240, 240},
                           {"slot", 1000, 240}};
}  // namespace

bool PromoArt::writeAll(const std::string& artDir, const std::string& outDir, std::string& error) {
    std::vector<std::string> svgs;
    svgs.reserve(std::size(kItems));
    for (const Item& item : kItems) {
        std::ifstream in(fs::path(artDir) / "promo" / (std::string(item.name) + ".svg"));
        if (!in) {
            error = std::string("promo art: missing ") + item.name + ".svg";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        svgs.push_back(text.str());
    }
    std::vector<SvgRender> jobs;
    // Each job holds the address of a string in svgs, so the jobs are built only once that vector
    // is full, and svgs must stay unchanged until the render call returns.
    for (size_t i = 0; i < std::size(kItems); ++i)
        jobs.push_back({&svgs[i], kItems[i].width, kItems[i].height,
                        (fs::path(outDir) / "art" / "promo" / (std::string(kItems[i].name) + ".png")).string()});
    return renderSvgsInParallel(jobs, 6, error);
}

}  // namespace assetgen

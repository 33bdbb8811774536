/*
 * Reads ten SVG templates, turns them into a list of named pictures and renders these to PNG files
 * under art/store. Placeholders are filled first, then SvgPose hides the groups a picture does not
 * want. The render batch points at the text held in the list, so the list must be complete by
 * then. The index is written last, after the whole batch succeeded, so a failed render writes no
 * new index.
 */
#include "tools/assetgen/art/StoreArt.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/assetgen/TextFile.h"
#include "tools/assetgen/art/SvgPose.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// The name is both the PNG's file name and its key in the index, so it must be unique: two equal
// names would send two render jobs to one file.
struct Picture {
    std::string name;
    std::string svg;
    int width = 0, height = 0;
};

struct Ink {
    const char* top;
    const char* bottom;
};
// The title's and the song list's button inks.
const Ink kGreen{"#b7f27a", "#2f9e44"}, kGold{"#ffd36b", "#e08a00"}, kSky{"#b3e9ff", "#0277bd"},
    kRose{"#ffb3c0", "#c2334b"}, kLilac{"#c9a6c0", "#5a2f5e"};

// Inner sizes follow from the outer size, so one template serves every panel: 980 x 1500 gives 956
// x 1466 for the IW and IH keys and 916 x 1426 for INW and INH.
std::string panel(std::string s, int w, int h) {
    put(s, "@W@", w);
    put(s, "@H@", h);
    put(s, "@IW@", w - 24);
    put(s, "@IH@", h - 34);
    put(s, "@INW@", w - 64);
    put(s, "@INH@", h - 74);
    return s;
}

// All positions follow from w and h in whole pixels. For 420 x 130, ph is 110, r is 55, mid is 61
// and SW is 310. For 120 x 120, r is 50 and SW only 20; the floor of 10 keeps SW positive when w
// is no more than twice r.
std::string pill(std::string s, int w, int h, Ink ink, const char* icon) {
    const int ph = h - 20, r = ph / 2, mid = 6 + ph / 2;
    put(s, "@W@", w);
    put(s, "@H@", h);
    put(s, "@IW@", w - 12);
    put(s, "@PH@", ph);
    put(s, "@R@", r);
    put(s, "@SX@", r);
    put(s, "@SW@", std::max(10, w - 2 * r));
    put(s, "@IY@", mid - 20);
    put(s, "@IY1@", mid - 10);
    put(s, "@IY2@", mid + 20);
    put(s, "@IY3@", mid + 10);
    put(s, "@CX0@", w / 2 - 42);
    put(s, "@CY0@", mid - 11);
    put(s, "@CX1@", w / 2 - 18);
    put(s, "@CY1@", mid - 33);
    put(s, "@CXM@", w / 2);
    put(s, "@CYH@", mid - 16);
    put(s, "@CXL@", w / 2 - 30);
    put(s, "@CYB@", mid + 30);
    put(s, "@CYT@", mid - 20);
    put(s, "@CXR@", w / 2 + 20);
    put(s, "@TOP@", ink.top);
    put(s, "@BOTTOM@", ink.bottom);
    if (std::string(icon) == "icon_close") put(s, "@CXL@", w / 2 - 20);
    SvgPose pose(s);
    // The drawing needs no group called icon_none: when it is missing, pick hides the whole icon
    // family and the button stays plain.
    pose.pick("icon_", icon, "icon_none");
    return pose.text();
}

}  // namespace

bool StoreArt::writeAll(const std::string& artDirName, const std::string& outDirName, std::string& error) {
    const fs::path art = fs::path(artDirName) / "store";
    auto read = [&](const char* file, std::string& out) { return readText(art / file, out, error); };
    std::string ball, cell, panelSvg, pillSvg, diamond, star, glow, bar, field, trophy;
    if (!read("ball.svg", ball) || !read("cell.svg", cell) || !read("panel.svg", panelSvg) ||
        !read("pill.svg", pillSvg) || !read("diamond.svg", diamond) || !read("star.svg", star) ||
        !read("glow.svg", glow) || !read("bar.svg", bar) || !read("field.svg", field) || !read("trophy.svg", trophy))
        return false;

    std::vector<Picture> pics;
    // Balls are drawn light so the store's colour tints them.
    for (int k = 0; k < kBallCount; ++k) {
        SvgPose pose(ball);
        // A drawing with fewer patterns still yields all the balls: a number without a group of
        // its own gets pattern_0.
        pose.pick("pattern_", "pattern_" + std::to_string(k), "pattern_0");
        pics.push_back({"ball_" + std::to_string(k), pose.text(), 200, 200});
    }
    struct CellLook {
        const char* name;
        Ink ink;
        const char* frame;
    };
    const CellLook cells[3] = {{"cell_selected", {"#fff0b8", "#f6c453"}, "frame_selected"},
                               {"cell_unselected", {"#efe6f5", "#c9b6d9"}, "frame_unselected"},
                               {"cell_locked", {"#d9c9e3", "#9b8aa6"}, "frame_locked"}};
    for (const CellLook& c : cells) {
        // Filled on a copy, since the template's placeholders are needed again for the next look.
        std::string s = cell;
        put(s, "@TOP@", c.ink.top);
        put(s, "@BOTTOM@", c.ink.bottom);
        SvgPose pose(s);
        pose.pick("frame_", c.frame, "frame_unselected");
        pics.push_back({c.name, pose.text(), 280, 340});
    }
    struct Size {
        const char* name;
        int w, h;
    };
    for (const Size& p : {Size{"panel_store", 980, 1500}, Size{"panel_result", 960, 1320},
                          Size{"panel_revival", 920, 1180}, Size{"panel_rate", 920, 720},
                          Size{"panel_nick", 920, 760}, Size{"panel_rank", 820, 220}})
        pics.push_back({p.name, panel(panelSvg, p.w, p.h), p.w, p.h});
    pics.push_back({"diamond", diamond, 120, 120});
    for (bool on : {true, false}) {
        std::string s = star;
        put(s, "@FILL@", on ? "#ffd36b" : "#3d2a52");
        put(s, "@SHINE@", on ? "0.6" : "0.12");
        pics.push_back({on ? "star_on" : "star_off", s, 180, 180});
        std::string b = bar;
        put(b, "@TOP@", on ? kGold.top : "#2b1d2e");
        put(b, "@BOTTOM@", on ? kGold.bottom : "#1d1433");
        put(b, "@SHINE@", on ? "0.5" : "0.08");
        pics.push_back({on ? "bar_fill" : "bar_track", b, 700, 64});
    }
    pics.push_back({"glow", glow, 260, 260});
    pics.push_back({"field", field, 720, 120});
    pics.push_back({"trophy", trophy, 100, 100});
    struct Button {
        const char* name;
        int w, h;
        Ink ink;
        const char* icon;
    };
    const Button buttons[] = {
        {"btnStore", 140, 120, kSky, "icon_diamond"},   {"btnNickname", 140, 120, kRose, "icon_person"},
        {"btnClose", 120, 120, kRose, "icon_close"},    {"btnGreen", 420, 130, kGreen, "icon_none"},
        {"btnGold", 420, 130, kGold, "icon_none"},      {"btnLilac", 420, 130, kLilac, "icon_none"},
        {"btnAd", 640, 140, kGold, "icon_ad"},          {"btnGreenWide", 600, 140, kGreen, "icon_none"},
    };
    for (const Button& b : buttons) pics.push_back({b.name, pill(pillSvg, b.w, b.h, b.ink, b.icon), b.w, b.h});

    std::vector<SvgRender> batch;
    const fs::path out = fs::path(outDirName) / "art/store";
    // The jobs hold pointers into pics, so pics must not grow or go away until the render returns.
    for (const Picture& p : pics) batch.push_back({&p.svg, p.width, p.height, (out / (p.name + ".png")).string()});
    // Trim stays off in these jobs, so each PNG has exactly the size that the index gives.
    if (!renderSvgsInParallel(batch, 8, error)) return false;
    nlohmann::json index = nlohmann::json::object();
    for (const Picture& p : pics)
        index[p.name] = {{"path", "art/store/" + p.name}, {"width", p.width}, {"height", p.height}};
    // A plain number among the picture objects: code that walks the index must expect it.
    index["ballCount"] = kBallCount;
    return writeText(out / "index.json", index.dump(1) + "\n", error);
}

}  // namespace assetgen

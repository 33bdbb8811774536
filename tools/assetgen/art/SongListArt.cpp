/*
 * Fills and poses the song list's SVG templates, renders them as one batch and writes an index of
 * the results. Each variant, such as a disc colour, a pill button or a tab state, starts from a
 * fresh copy of its template and ends as a named Picture. The same list then supplies the render
 * jobs and the index entries, so a picture added to it appears in both. A failed read or render
 * returns before the index is written.
 */
#include "tools/assetgen/art/SongListArt.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/assetgen/TextFile.h"
#include "tools/assetgen/art/SvgPose.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// The name is both the PNG's file name without extension and the key in the index, so it has to be
// unique.
struct Picture {
    std::string name;
    std::string svg;
    int width = 0, height = 0;
};

struct Ink {
    const char* light;
    const char* dark;
};

// The title's warm night: plums, roses, golds and the round's lane hues.
const Ink kDiscInk[SongListArt::kDiscCount] = {
    {"#ffc2ca", "#c2334b"}, {"#b3e9ff", "#0277bd"}, {"#d7f7b5", "#43a047"}, {"#ffecb0", "#e08a00"},
    {"#ecc9dc", "#7d3a63"}, {"#c9d8f0", "#3a558c"}, {"#cfe6cc", "#3f6f3a"}, {"#efd9b5", "#8a5a1e"},
    {"#fff3d6", "#e2836a"}, {"#f6d37a", "#5a2f5e"}, {"#ff7a8a", "#2b1d2e"}, {"#9be15d", "#1d1433"},
};

// Labels on the pills are drawn by the scene: dark ink on the light ones (play, video, order,
// toggles), cream on the plum ones (back, music, sound, close).
struct Pill {
    // One button shape in a given width and colouring. The height is not stored here because
    // writeAll renders every pill 120 pixels high.
    const char* name;
    int width;
    const char* icon;  // group id kept
    // Chooses where the icon starts: around the pill's middle, or at a fixed 34 from the left,
    // leaving room for a label.
    bool iconCentred;
    const char* top;
    const char* bottom;
};

// The widths are all even, so the halves taken in pill are exact; an odd width would lose half a
// unit. Entries that carry only a label use icon_none.
const Pill kPills[] = {
    {"btnPlay", 144, "icon_play", true, "#b7f27a", "#2f9e44"},
    {"btnAds", 420, "icon_video", false, "#ffd36b", "#e08a00"},
    {"btnSearch", 140, "icon_search", true, "#b3e9ff", "#0277bd"},
    {"btnBack", 140, "icon_back", true, "#85497a", "#5a2f5e"},
    {"btnMusic", 300, "icon_note", false, "#85497a", "#5a2f5e"},
    {"btnSound", 300, "icon_speaker", false, "#85497a", "#5a2f5e"},
    {"btnUnlockPlay", 360, "icon_play", false, "#b7f27a", "#2f9e44"},
    {"btnUnlockClose", 360, "icon_none", false, "#85497a", "#5a2f5e"},
    {"btnOrder", 440, "icon_none", false, "#ffd36b", "#e08a00"},
    {"btnToggleOn", 300, "icon_none", false, "#ffd36b", "#e08a00"},
    {"btnToggleOff", 300, "icon_none", false, "#f1e6f4", "#c9a6c0"},
    {"btnMore", 120, "icon_more", true, "#85497a", "#5a2f5e"},
    {"btnMoreItem", 640, "icon_none", false, "#85497a", "#5a2f5e"},
    {"btnMoreQuit", 640, "icon_none", false, "#ffc6cf", "#ee7a8c"},
};

// Works out the coordinates that depend on the width and writes them into the template as numbers,
// so a wider pill is redrawn and not stretched. The placeholders are filled for all the icons
// before the pose picks one.
std::string pill(const std::string& src, const Pill& p) {
    std::string s = src;
    // Left edge of the icon. The 144 wide btnPlay gets 72 - 14 = 58, while btnAds, whose icon is
    // not centred, gets 34 whatever its width.
    const int ix = p.iconCentred ? p.width / 2 - 14 : 34;
    put(s, "@W@", std::to_string(p.width));
    put(s, "@IW@", std::to_string(p.width - 12));
    // Keeps at least 10 on very narrow pills, where width - 80 would reach zero or less. The
    // narrowest entry, 120, still gives 40.
    put(s, "@SW@", std::to_string(std::max(10, p.width - 80)));
    put(s, "@IX@", std::to_string(ix));
    put(s, "@IX2@", std::to_string(ix + 32));
    put(s, "@IXV@", std::to_string(ix + 46));
    put(s, "@IXV2@", std::to_string(ix + 64));
    // These three count from the pill's middle and ignore ix, unlike the other icon offsets, so
    // they suit only an icon that is centred. For a centred pill @IXB@ equals ix.
    put(s, "@IXC@", std::to_string(p.width / 2 - 6));
    put(s, "@IXL@", std::to_string(p.width / 2 + 6));
    put(s, "@IXB@", std::to_string(p.width / 2 - 14));
    put(s, "@IXS@", std::to_string(ix + 40));
    put(s, "@MX@", std::to_string(p.width / 2));
    put(s, "@MXL@", std::to_string(p.width / 2 - 28));
    put(s, "@MXR@", std::to_string(p.width / 2 + 28));
    put(s, "@TOP@", p.top);
    put(s, "@BOTTOM@", p.bottom);
    SvgPose pose(s);
    pose.pick("icon_", p.icon, "icon_none");
    return pose.text();
}

}  // namespace

bool SongListArt::writeAll(const std::string& artDirName, const std::string& outDirName, std::string& error) {
    const fs::path art = fs::path(artDirName) / "songlist";
    // Shares the folder and the caller's error string, so the chain of reads below stops at the
    // first failure with that file's message in error.
    auto read = [&](const char* file, std::string& out) { return readText(art / file, out, error); };
    std::string row, notice, disc, heart, lock, pillSvg, tab, search, portrait, mark, star, unlock, background, more;
    if (!read("row.svg", row) || !read("notice.svg", notice) || !read("disc.svg", disc) || !read("heart.svg", heart) ||
        !read("lock.svg", lock) || !read("pill.svg", pillSvg) || !read("tab.svg", tab) ||
        !read("search.svg", search) || !read("portrait.svg", portrait) || !read("mark.svg", mark) ||
        !read("star.svg", star) || !read("unlockScreen.svg", unlock) || !read("background.svg", background) ||
        !read("morePanel.svg", more))
        return false;

    std::vector<Picture> pics;
    pics.push_back({"background", background, 540, 960});
    // Screen-sized pictures at the window's own scale (half the reference canvas), as the title's.
    pics.push_back({"row", row, 510, 185});
    pics.push_back({"notice", notice, 510, 55});
    pics.push_back({"lock", lock, 120, 120});
    pics.push_back({"search", search, 380, 60});
    pics.push_back({"mark", mark, 120, 120});
    pics.push_back({"unlockScreen", unlock, 450, 550});
    pics.push_back({"morePanel", more, 450, 650});
    // kDiscInk is sized by kDiscCount, so raising the count without adding colours would leave
    // null pointers in the new entries.
    for (int k = 0; k < kDiscCount; ++k) {
        std::string d = disc;
        put(d, "@LIGHT@", kDiscInk[k].light);
        put(d, "@DARK@", kDiscInk[k].dark);
        // Filled with nothing so that the placeholder's own text does not stay in the drawing; the
        // mark is rendered as a separate picture.
        put(d, "@MARK@", "");
        pics.push_back({"disc_" + std::to_string(k), d, 200, 200});
    }
    // Hearts and stars come in the same two states. The star changes only its fill, while the
    // heart also loses its shine when off.
    for (bool on : {true, false}) {
        std::string h = heart;
        put(h, "@FILL@", on ? "#ff5a78" : "#9b8aa6");
        SvgPose pose(h);
        if (!on) pose.hide("shine");
        pics.push_back({on ? "heart_on" : "heart_off", pose.text(), 120, 120});
        std::string st = star;
        put(st, "@FILL@", on ? "#ffd36b" : "#5a2f5e");
        pics.push_back({on ? "star_on" : "star_off", st, 60, 60});
    }
    for (const Pill& p : kPills) pics.push_back({p.name, pill(pillSvg, p), p.width, 120});
    const char* tabs[4] = {"all", "fav", "online", "news"};
    // Pictures are named by position, not by kind: tab_0_on shows the icon_all group and tab_3_off
    // the icon_news group. Reordering tabs therefore changes what an existing file name shows.
    for (int k = 0; k < 4; ++k)
        for (bool on : {true, false}) {
            std::string t = tab;
            put(t, "@FILL@", on ? "#f6d37a" : "#5a2f5e");
            put(t, "@INK@", on ? "#2b1d2e" : "#fff3d6");
            put(t, "@SHINE@", on ? "0.5" : "0.15");
            SvgPose pose(t);
            pose.pick("icon_", std::string("icon_") + tabs[k], "icon_all");
            pics.push_back({"tab_" + std::to_string(k) + (on ? "_on" : "_off"), pose.text(), 240, 120});
        }
    // The player's character and the opponent: told apart by hair and colours.
    struct Face {
        const char* name;
        const char* top;
        const char* bottom;
        const char* body;
        // SVG path data for the hair's outline, so the two portraits differ in shape as well as
        // colour while sharing one template.
        const char* hair;
        const char* hairColour;
    };
    const Face faces[2] = {
        {"portrait_1", "#b3e9ff", "#4fc3f7", "#ff7a8a", "M36,46 C36,20 84,20 84,46 C74,36 60,40 50,34 C46,40 40,42 36,46 Z", "#2b1d2e"},
        {"portrait_2", "#ffc2ca", "#c98bb0", "#7f9fd1", "M34,54 C30,18 90,18 86,54 C84,40 76,30 60,30 C44,30 36,40 34,54 Z", "#8a5a1e"},
    };
    for (const Face& f : faces) {
        std::string p = portrait;
        put(p, "@TOP@", f.top);
        put(p, "@BOTTOM@", f.bottom);
        put(p, "@BODY@", f.body);
        put(p, "@HAIR@", f.hair);
        put(p, "@HAIRC@", f.hairColour);
        pics.push_back({f.name, p, 120, 120});
    }

    std::vector<SvgRender> batch;
    const fs::path out = fs::path(outDirName) / "art/songlist";
    // The jobs point at the svg strings inside pics, so nothing may be added to pics from here
    // until the render call returns.
    for (const Picture& p : pics) batch.push_back({&p.svg, p.width, p.height, (out / (p.name + ".png")).string()});
    if (!renderSvgsInParallel(batch, 8, error)) return false;
    nlohmann::json index = nlohmann::json::object();
    for (const Picture& p : pics)
        index[p.name] = {{"path", "art/songlist/" + p.name}, {"width", p.width}, {"height", p.height}};
    // Sits at the same level as the picture entries but is a plain number, so code that walks the
    // index must allow for it, and no picture may be called discCount.
    index["discCount"] = kDiscCount;
    return writeText(out / "index.json", index.dump(1) + "\n", error);
}

}  // namespace assetgen

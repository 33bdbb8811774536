/*
 * Turns SVG templates into the menus' PNG files and an index of them. The templates are read
 * first; builder functions then copy one, swap its @...@ placeholders for colours, sizes and text,
 * choose which icon groups stay, and append the result to a shared list of pictures. Nothing is
 * rendered until that list is complete, because the render batch points into it. The same list
 * then yields the index, so file names and sizes agree between the two.
 */
#include "tools/assetgen/art/MenuArt.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/Palette.h"
#include "tools/assetgen/TextFile.h"
#include "tools/assetgen/art/SvgPose.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Pictures are drawn at this share of their size on the 1080x1920 reference screen, as the
// title's are: sharp in the 540x960 window and small on disk.
constexpr double kScale = 0.6;

// One finished drawing, waiting to be rendered. The size is in reference screen units and is
// scaled down only when the PNG and its index entry are made.
struct Picture {
    // Serves as both the file path without its extension and the key in the index, so it has to be
    // unique: a repeated name would overwrite the earlier picture's entry.
    std::string name;  // under art/menus
    std::string svg;
    int refWidth = 0, refHeight = 0;
    // Text already drawn into the picture, unescaped; empty when there is none, and the index
    // entry then has no label.
    std::string label;
};

// Template texts as read from disk. The builders take them by const reference and edit copies,
// since one template such as the pill serves several pictures.
struct Sources {
    std::string modeCard, pill, badge, roundButton, panel, track, lock, newBadge, caption;
};

// Fills the fields through pointers paired with file names, so a new template needs a field and a
// row here. The first unreadable file stops the loop, leaving the later fields empty.
bool readSources(const fs::path& dir, Sources& s, std::string& error) {
    const std::pair<std::string*, const char*> files[] = {
        {&s.modeCard, "modeCard.svg"}, {&s.pill, "pill.svg"},   {&s.badge, "badge.svg"},
        {&s.roundButton, "roundButton.svg"}, {&s.panel, "panel.svg"}, {&s.track, "track.svg"},
        {&s.lock, "lock.svg"},         {&s.newBadge, "newBadge.svg"}, {&s.caption, "caption.svg"},
    };
    for (const auto& [dst, rel] : files)
        if (!readText(dir / rel, *dst, error)) return false;
    return true;
}

// Rounds to a whole number, halves away from zero, so 48.88 becomes "49". Callers keep fractions
// in their own sums and round only here, which stops errors from adding up.
std::string num(double v) {
    const long r = std::lround(v);
    return std::to_string(r);
}

// The two colours put into a template's @TOP@ and @BOTTOM@. It holds bare pointers, so the strings
// must outlive it, as literals do.
struct Ink {
    const char* top;
    const char* bottom;
};
const Ink kBlue{"#b3e9ff", "#1e6fb8"}, kRose{"#ffb3c0", "#c2334b"}, kGreen{"#b7f27a", "#2f9e44"},
    kOrange{"#ffd36b", "#e0671e"}, kLilac{"#d9c9e3", "#6d5a80"};
// Blank popup buttons carry a dark label drawn by the game, so they stay light all the way down;
// so do the mode cards under their small ink subtitles.
const Ink kLightGold{palette::kPopupOk.top, palette::kPopupOk.bottom},
    kLightLilac{palette::kPopupCancel.top, palette::kPopupCancel.bottom},
    kFreePlayCard{palette::kFreePlayCard.top, palette::kFreePlayCard.bottom},
    kStoryCard{palette::kStoryCard.top, palette::kStoryCard.bottom};

void addModeScreen(const Sources& src, std::vector<Picture>& out) {
    struct Card { const char* name; const char* label; const char* sub; const char* icon; Ink ink; };
    const Card cards[2] = {{"btnFreePlay", "Chơi tự do", "Chọn bài hát bạn thích", "icon_notes", kFreePlayCard},
                           {"btnStory", "Cốt truyện", "Hát cùng các ca sĩ qua từng tuần", "icon_book", kStoryCard}};
    for (const Card& c : cards) {
        std::string s = src.modeCard;
        put(s, "@TOP@", c.ink.top);
        put(s, "@BOTTOM@", c.ink.bottom);
        // Escaped because the text lands inside XML; the picture's own label below stays raw
        // because it goes to JSON.
        put(s, "@LABEL@", xmlText(c.label));
        put(s, "@SUB@", xmlText(c.sub));
        SvgPose svg(s);
        svg.pick("icon_", c.icon, "icon_notes");
        out.push_back({std::string("modeSelect/") + c.name, svg.text(), 840, 260, c.label});
    }
    struct Mode { const char* name; const char* label; int stars; Ink ink; };
    const Mode modes[3] = {{"easy", "Dễ", 1, kGreen}, {"normal", "Thường", 2, kOrange}, {"hard", "Khó", 3, kRose}};
    for (const Mode& m : modes) {
        std::string s = src.badge;
        put(s, "@TOP@", m.ink.top);
        put(s, "@BOTTOM@", m.ink.bottom);
        put(s, "@LABEL@", xmlText(m.label));
        SvgPose svg(s);
        // The group name is built from the count, so Thường with 2 stars picks "stars_2".
        svg.pick("stars_", "stars_" + std::to_string(m.stars), "stars_1");
        out.push_back({std::string("modeSelect/mode_") + m.name, svg.text(), 460, 150, m.label});
    }
    // The plate under the picker's caption: the street behind it has gold road marks.
    std::string caption = src.caption;
    put(caption, "@PLATE@", palette::kMenuPlate);
    put(caption, "@ALPHA@", std::to_string(palette::kMenuPlateAlpha));
    out.push_back({"modeSelect/caption", caption, 320, 80, ""});
}

void addRoundButtons(const Sources& src, std::vector<Picture>& out) {
    struct Round { const char* name; const char* icon; bool off; Ink ink; };
    const Round rounds[] = {
        {"common/arrowLeft", "icon_left", false, kOrange}, {"common/arrowRight", "icon_right", false, kOrange},
        {"common/back", "icon_back", false, kLilac},       {"common/musicOn", "icon_music", false, kBlue},
        {"common/musicOff", "icon_music", true, kLilac},   {"common/soundOn", "icon_sound", false, kBlue},
        {"common/soundOff", "icon_sound", true, kLilac},   {"popup/btnClose", "icon_close", false, kRose},
    };
    for (const Round& r : rounds) {
        std::string s = src.roundButton;
        put(s, "@TOP@", r.ink.top);
        put(s, "@BOTTOM@", r.ink.bottom);
        SvgPose svg(s);
        svg.pick("icon_", r.icon, "icon_left");
        // The on and off buttons share one icon, so the "off" group and the ink are all that tell
        // them apart. It stays visible just for musicOff and soundOff.
        if (!r.off) svg.hide("off");
        out.push_back({r.name, svg.text(), 150, 150, ""});
    }
}

// A pill of any size: the face, its shadow, an optional icon on the left and a label.
std::string pill(const std::string& templ, int w, int h, Ink ink, const char* icon, const std::string& label) {
    // The face is inset from the picture, and the other measures follow from its height. For the
    // 560x170 start button the face is 544x146 and the font size 61.
    const double iw = w - 16, ih = h - 24, fs = label.empty() ? 0 : ih * 0.42;
    const double ix = w * 0.1, iy1 = 8 + ih * 0.28, iaw = ih * 0.7, iah = ih * 0.46;
    std::string s = templ;
    put(s, "@W@", num(w));
    put(s, "@H@", num(h));
    put(s, "@IW@", num(iw));
    put(s, "@IH@", num(ih));
    put(s, "@SHADOWY@", "20");
    put(s, "@RX@", num(ih / 2));
    put(s, "@SHINEX@", num(w * 0.14));
    put(s, "@SHINEW@", num(w * 0.72));
    put(s, "@IX@", num(ix));
    put(s, "@IY1@", num(iy1));
    put(s, "@IS@", num(ih * 0.4));
    put(s, "@IH2@", num(ih * 0.22));
    put(s, "@IAW@", num(iaw));
    put(s, "@IAH@", num(iah));
    put(s, "@IAX@", num(ix + iaw * 0.38));
    put(s, "@IAY@", num(iy1 + iah / 2 - 11));
    put(s, "@TX@", num(icon ? w * 0.56 : w / 2.0));
    // SVG text normally sits on its baseline, so y goes 0.36 of the font size below the middle of
    // the face: 8 + 73 + 22 gives 103 for a height of 170.
    put(s, "@TY@", num(8 + ih / 2 + fs * 0.36));
    put(s, "@FS@", num(fs));
    put(s, "@TOP@", ink.top);
    put(s, "@BOTTOM@", ink.bottom);
    put(s, "@LABEL@", xmlText(label));
    SvgPose svg(s);
    // Without an icon each group listed here is hidden, so an icon added to the pill template must
    // join the list or it would show on the blank popup buttons.
    if (icon)
        svg.pick("icon_", icon, "icon_play");
    else
        for (const char* g : {"icon_play", "icon_ad"}) svg.hide(g);
    return svg.text();
}

// `ribbon` is the share of the width left free on each side of the title ribbon.
std::string panel(const std::string& templ, int w, int h, double ribbon) {
    std::string s = templ;
    put(s, "@W@", num(w));
    put(s, "@H@", num(h));
    // The frame's offset and height go together: 44 + (h - 56) ends 12 above the bottom edge, and
    // the inner one, 66 + (h - 100), ends 34 above it. Change them in pairs.
    put(s, "@TOPY@", "44");
    put(s, "@IW@", num(w - 24));
    put(s, "@IH@", num(h - 56));
    put(s, "@INNERY@", "66");
    put(s, "@INW@", num(w - 64));
    put(s, "@INH@", num(h - 100));
    // The share must stay below 0.5 or the ribbon's ends would cross. At width 960 and 0.2 they
    // fall at 192 and 768, with the outer points 30 further out at 162 and 798.
    put(s, "@RL@", num(w * ribbon));
    put(s, "@RR@", num(w * (1 - ribbon)));
    put(s, "@RLT@", num(w * ribbon - 30));
    put(s, "@RRT@", num(w * (1 - ribbon) + 30));
    put(s, "@RMID@", "50");
    put(s, "@RB@", "92");
    return s;
}

void addWeekPanel(const Sources& src, std::vector<Picture>& out) {
    out.push_back({"week/panel", panel(src.panel, 960, 1360, 0.2), 960, 1360, ""});
    out.push_back({"week/track", src.track, 800, 110, ""});
    std::string lock = src.lock;
    put(lock, "@TEXT@", xmlText("Tuần này chưa mở khoá"));
    // The hint says what the ad gives; the button under it already says "Chơi thử".
    put(lock, "@SUB@", xmlText("Xem quảng cáo để hát tuần này"));
    out.push_back({"week/lock", lock, 820, 330, "Tuần này chưa mở khoá"});
    // The size is given twice, once to lay out the drawing and once to set the PNG's size, and the
    // two must match or the picture would be scaled unevenly or cut.
    out.push_back({"week/btnStart", pill(src.pill, 560, 170, kGreen, "icon_play", "Bắt đầu"), 560, 170, "Bắt đầu"});
    out.push_back({"week/btnTry", pill(src.pill, 520, 150, kOrange, "icon_ad", "Chơi thử"), 520, 150, "Chơi thử"});
}

// The "more games" panel wears the week panel's frame and a drawn download button.
void addPromoPanel(const Sources& src, std::vector<Picture>& out) {
    out.push_back({"promo/panel", panel(src.panel, 960, 1000, 0.2), 960, 1000, ""});
    out.push_back({"promo/btnDownload", pill(src.pill, 460, 130, kGreen, "icon_play", "Tải ngay"), 460, 130, "Tải ngay"});
}

void addPopupFrames(const Sources& src, std::vector<Picture>& out) {
    out.push_back({"popup/frame", panel(src.panel, 880, 760, 0.14), 880, 760, ""});
    out.push_back({"popup/btnOk", pill(src.pill, 300, 130, kLightGold, nullptr, ""), 300, 130, ""});
    out.push_back({"popup/btnCancel", pill(src.pill, 300, 130, kLightLilac, nullptr, ""), 300, 130, ""});
    std::string badge = src.newBadge;
    put(badge, "@TEXT@", xmlText("Mới"));
    out.push_back({"popup/new", badge, 150, 90, "Mới"});
}

// Reference units to PNG pixels: 820 becomes 492 and 330 becomes 198. Rendering and index both go
// through here, so the recorded size is the real one.
int px(int ref) { return static_cast<int>(std::lround(ref * kScale)); }

}  // namespace

bool MenuArt::writeAll(const std::string& artDirName, const std::string& outDirName, std::string& error) {
    const fs::path artDir = fs::path(artDirName) / "menus", outDir = fs::path(outDirName) / "art/menus";
    Sources src;
    if (!readSources(artDir, src, error)) return false;
    std::vector<Picture> pics;
    addModeScreen(src, pics);
    addRoundButtons(src, pics);
    addWeekPanel(src, pics);
    addPopupFrames(src, pics);
    addPromoPanel(src, pics);

    // The batch holds pointers to the strings inside pics, so pics must not grow or be reordered
    // from here until rendering has returned.
    std::vector<SvgRender> batch;
    for (const Picture& p : pics)
        batch.push_back({&p.svg, px(p.refWidth), px(p.refHeight), (outDir / (p.name + ".png")).string()});
    if (!renderSvgsInParallel(batch, 8, error)) return false;

    nlohmann::json index = nlohmann::json::object();
    for (const Picture& p : pics) {
        // For week/lock this records path art/menus/week/lock without the extension, 492 by 198
        // pixels, and size [820, 330] in reference units.
        nlohmann::json e = {{"path", "art/menus/" + p.name},
                            {"width", px(p.refWidth)},
                            {"height", px(p.refHeight)},
                            {"size", nlohmann::json::array({p.refWidth, p.refHeight})}};
        if (!p.label.empty()) e["label"] = p.label;
        index[p.name] = e;
    }
    // The JSON library sorts object keys, so the order of the builders doesn't affect the file.
    // Its dump throws on invalid UTF-8, so the labels in this source must stay UTF-8.
    return writeText(outDir / "index.json", nlohmann::json{{"pictures", index}}.dump(1) + "\n", error);
}

}  // namespace assetgen

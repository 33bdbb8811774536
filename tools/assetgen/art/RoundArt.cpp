/*
 * Turns SVG templates into the pictures of a round and its title screens, together with the JSON
 * that describes them. The templates are read once into a Sources; each add function then copies
 * the ones it needs, replaces the @NAME@ placeholders, shows, hides or moves groups through
 * SvgPose, and appends the result to one shared Picture list. That list drives both the rendering
 * and the index, and assetPath gives both the same path for a name. Rendering has to succeed
 * before either JSON file is written.
 */
#include "tools/assetgen/art/RoundArt.h"

#include "framework/Palette.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/assetgen/TextFile.h"
#include "tools/assetgen/art/SvgPose.h"

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Colours stay as text because they are pasted straight into the SVG. The base colour is also
// parsed by rgba, so it has to keep the #rrggbb form.
struct LaneInk {
    const char* base;
    const char* light;
    const char* dark;
};

// Lanes 0..3 are the player's (left, down, up, right); 4..7 the opponent's, the same hues muted
// so the two sides read apart even before the shape does.
const LaneInk kLanes[8] = {
    {"#ff7a8a", "#ffc2ca", "#c2334b"}, {"#4fc3f7", "#b3e9ff", "#0277bd"},
    {"#9be15d", "#d7f7b5", "#43a047"}, {"#ffc94d", "#ffecb0", "#e08a00"},
    {"#c98bb0", "#ecc9dc", "#7d3a63"}, {"#7f9fd1", "#c9d8f0", "#3a558c"},
    {"#8fbf8a", "#cfe6cc", "#3f6f3a"}, {"#d6aa6a", "#efd9b5", "#8a5a1e"},
};
// The arrows are drawn pointing up.
const double kArrowAngle[4] = {-90, 180, 0, 90};

// Drawn into the tutorial pictures and repeated as their labels. Entry i belongs to
// tutorial/page_i.
const char* const kTutorialHeads[4] = {"1. Chạm đúng nhịp", "2. Giữ hộp dài", "3. Chơi bằng phím", "4. Giữ máu"};
// These are not drawn into any picture: indexOf writes them out as tutorialDescriptions. Their
// order must match kTutorialHeads, since the position is the only link between a page and its
// description.
const char* const kTutorialTexts[4] = {
    "Hộp nhạc rơi xuống bốn làn. Chạm vào làn ngay khi hộp chạm vạch sáng.",
    "Gặp hộp dài thì giữ tay trên làn cho đến khi cả hộp đi qua vạch.",
    "Trên bàn phím, bốn phím D, F, J, K ứng với bốn làn từ trái sang phải.",
    "Bỏ lỡ hộp sẽ mất máu. Hết máu là thua, nên hãy giữ nhịp thật đều nhé!",
};

// One PNG to render together with its index entry. The add functions fill it by position, so
// reordering the fields would silently swap values such as width and height.
struct Picture {
    std::string name;  // key in the index
    std::string svg;
    int width = 0, height = 0;
    // Sets the size in world units: a 128 pixel box at 128 is one unit wide, while a 540 pixel
    // background at 50 is 10.8 units wide.
    double pixelsPerUnit = 100;
    // Fractions of the picture's size, with x counted from the left edge and y from the foot: 0.5,
    // 0.0 is the middle of the foot and 0.0, 0.5 the middle of the left edge.
    double pivotX = 0.5, pivotY = 0.5;
    std::string label;  // text drawn into the picture, if any
};

// Passes three doubles whatever the format uses; printf ignores the surplus ones. The format may
// therefore hold at most three conversions, all for doubles, and a result over 159 characters is
// cut off. With "rotate(%.0f 64 64)" and -90 it returns "rotate(-90 64 64)".
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// The drawings of one run, read once.
struct Sources {
    std::string box, line, lineEnd, tap, tapLine, spark, countdown, panel, button, panelButton, pause, tutorial;
    std::string boot, logo, loadbar, background, playButton, note;
};

bool readSources(const fs::path& art, Sources& s, std::string& error) {
    // Pairs each destination string with its file, so a new drawing needs a field in Sources and a
    // row here.
    const std::pair<std::string*, const char*> files[] = {
        {&s.box, "round/box.svg"},         {&s.line, "round/line.svg"},
        {&s.lineEnd, "round/lineEnd.svg"}, {&s.tap, "round/tap.svg"},
        {&s.tapLine, "round/tapLine.svg"}, {&s.spark, "round/spark.svg"},
        {&s.countdown, "round/countdown.svg"}, {&s.panel, "round/panel.svg"},
        {&s.button, "round/button.svg"},   {&s.panelButton, "round/panelButton.svg"},   {&s.pause, "round/pause.svg"},
        {&s.tutorial, "round/tutorial.svg"}, {&s.boot, "title/boot.svg"},
        {&s.logo, "title/logo.svg"},       {&s.loadbar, "title/loadbar.svg"},
        {&s.background, "title/background.svg"}, {&s.playButton, "title/playButton.svg"},
        {&s.note, "title/note.svg"},
    };
    // Stops at the first file that fails, leaving the later strings empty; the caller must not use
    // s after a false return.
    for (const auto& [dst, rel] : files)
        if (!readText(art / rel, *dst, error)) return false;
    return true;
}

// Adds three pictures per lane: the box, the body of a long note and its end cap. The lane number
// becomes the name's suffix, which indexOf later uses to split the player's 0 to 3 from the
// opponent's 4 to 7.
void addBoxes(const Sources& src, std::vector<Picture>& out) {
    for (int lane = 0; lane < 8; ++lane) {
        const LaneInk& ink = kLanes[lane];
        const bool opponent = lane >= 4;
        const std::string n = std::to_string(lane);

        std::string box = src.box;
        put(box, "@LIGHT@", ink.light);
        put(box, "@DARK@", ink.dark);
        // The pose is made from the finished text, so the colours have to be filled in before this
        // point.
        SvgPose icon(box);
        // The opponent's boxes are hollow dashed rings with a sung note, no arrow: nothing to tap.
        icon.pick("shape_", opponent ? "shape_ghost" : "shape_square", "shape_square");
        if (opponent) {
            icon.hide("arrow");
        } else {
            icon.hide("note");
            // Turns the arrow about the middle of the 128 by 128 picture. SVG angles run
            // clockwise, so lane 0 with -90 points left and lane 3 with 90 points right.
            icon.transform("arrow", fmt("rotate(%.0f 64 64)", kArrowAngle[lane & 3]));
        }
        out.push_back({"box/icon_" + n, icon.text(), 128, 128, 128, 0.5, 0.5, ""});

        // The body is stretched along y from its foot; the cap sits on the body's far end.
        std::string line = src.line, cap = src.lineEnd;
        for (std::string* s : {&line, &cap}) {
            put(*s, "@BASE@", ink.base);
            put(*s, "@DARK@", ink.dark);
        }
        // Both pieces have their pivot at the foot and the same 48 pixel width, 0.375 units at
        // this scale, so the cap lines up with the body when placed at its end.
        out.push_back({"box/line_" + n, line, 48, 128, 128, 0.5, 0.0, ""});
        out.push_back({"box/lineEnd_" + n, cap, 48, 48, 128, 0.5, 0.0, ""});
    }
}

// One receptor per lane; the press frames run from the deepest press back towards rest, and the
// rest picture closes the list so a stopped animation shows the lane at rest.
void addTapArea(const Sources& src, std::vector<Picture>& out) {
    struct Frame { double scale, glow, fillAlpha; bool lit; };
    // Scale, glow and fill opacity all move steadily towards rest. The first three frames are lit;
    // the fourth is already unlit but still slightly shrunk, which softens the step to the rest
    // picture.
    const Frame frames[5] = {{0.86, 1.0, 0.95, true}, {0.9, 0.75, 0.8, true}, {0.94, 0.5, 0.6, true},
                             {0.98, 0.25, 0.45, false}, {1.0, 0.0, 0.35, false}};
    for (int lane = 0; lane < 4; ++lane) {
        const LaneInk& ink = kLanes[lane];
        for (int f = 0; f < 5; ++f) {
            const Frame& fr = frames[f];
            std::string s = src.tap;
            put(s, "@BASE@", ink.base);
            put(s, "@GLOW@", fmt("%.2f", fr.glow));
            // Lit frames have a lane-coloured fill with a white arrow; unlit ones have a dark fill
            // with a lane-coloured arrow, so the arrow stands out in both.
            put(s, "@FILL@", fr.lit ? ink.base : "#1a1226");
            put(s, "@FILLALPHA@", fmt("%.2f", fr.fillAlpha));
            put(s, "@ARROW@", fr.lit ? "#ffffff" : ink.base);
            SvgPose svg(s);
            // SVG applies the rightmost step first: the centre moves to the origin, the shape is
            // scaled, then it moves back. At 0.86 a point at x = 0 goes to -64, then -55.04, and
            // ends at 8.96, while the centre stays at 64.
            svg.transform("receptor", fmt("translate(64 64) scale(%.3f) translate(-64 -64)", fr.scale));
            svg.transform("arrow", fmt("rotate(%.0f 64 64)", kArrowAngle[lane]));
            if (fr.glow <= 0) svg.hide("glow");
            std::string name = "tap/lane_" + std::to_string(lane);
            // Frames 0 to 3 become names such as tap/lane_0_press_0. Frame 4 keeps the bare
            // tap/lane_0, which indexOf uses both as the idle picture and as the last animation
            // frame.
            if (f < 4) name += "_press_" + std::to_string(f);
            out.push_back({name, svg.text(), 128, 128, 128, 0.5, 0.5, ""});
        }
    }
    out.push_back({"tap/line", src.tapLine, 540, 32, 100, 0.5, 0.5, ""});
    out.push_back({"fx/spark", src.spark, 64, 64, 100, 0.5, 0.5, ""});
}

void addCountDown(const Sources& src, std::vector<Picture>& out) {
    struct Step { const char* name; const char* text; const char* top; const char* bottom; int size; int baseline; };
    // The word on the last step is longer than a digit, so it has a smaller font size, 110 against
    // 150, and its own baseline.
    const Step steps[4] = {{"3", "3", "#ffecb0", "#ff7a45", 150, 172}, {"2", "2", "#b3e9ff", "#4fc3f7", 150, 172},
                           {"1", "1", "#d7f7b5", "#43a047", 150, 172}, {"go", "Hát!", "#fff3b0", "#e2384d", 110, 158}};
    for (const Step& st : steps) {
        std::string s = src.countdown;
        put(s, "@TEXT@", xmlText(st.text));
        put(s, "@TOP@", st.top);
        put(s, "@BOTTOM@", st.bottom);
        put(s, "@SIZE@", std::to_string(st.size));
        put(s, "@BASELINE@", std::to_string(st.baseline));
        // The label keeps the plain text, while the drawing gets the xmlText form.
        out.push_back({std::string("countdown/") + st.name, s, 360, 240, 100, 0.5, 0.5, st.text});
    }
}

// Adds the panels, then the labelled buttons in two states, then the button faces without words.
// Colours come from the shared palette, so a change there alters these pictures too.
void addPanels(const Sources& src, std::vector<Picture>& out) {
    struct Panel { const char* name; const char* title; const char* sub; const char* deco; palette::PanelInk ink; };
    const Panel panels[3] = {
        {"pause", "Tạm dừng", "Nghỉ một chút rồi hát tiếp nhé", "deco_pause", palette::kPausePanel},
        {"replay", "Hồi sinh?", "Xem quảng cáo, bài bắt đầu lại", "deco_heart", palette::kReplayPanel},
        {"gameOver", "Hết máu rồi!", "Thử lại lần nữa nhé", "deco_broken", palette::kGameOverPanel},
    };
    for (const Panel& p : panels) {
        std::string s = src.panel;
        put(s, "@TITLE@", xmlText(p.title));
        put(s, "@SUB@", xmlText(p.sub));
        put(s, "@TOP@", p.ink.top);
        put(s, "@BOTTOM@", p.ink.bottom);
        SvgPose svg(s);
        svg.pick("deco_", p.deco, "deco_pause");
        // Title and subtitle share one label, separated by a line break, because both are drawn
        // into the same picture.
        out.push_back({std::string("panel/") + p.name, svg.text(), 480, 560, 100, 0.5, 0.5,
                       std::string(p.title) + "\n" + p.sub});
    }

    // Dark labels on light faces: white on the old orange and green read at 2:1 to 2.7:1.
    struct Button { const char* name; const char* label; const char* icon; palette::Face face; };
    const Button buttons[5] = {
        {"resume", "Tiếp tục", "icon_play", palette::kResumeFace},
        {"home", "Về nhà", "icon_home", palette::kHomeFace},
        {"revive", "Hồi sinh", "icon_ad", palette::kReviveFace},
        {"skip", "Bỏ qua", "icon_skip", palette::kSkipFace},
        {"retry", "Chơi lại", "icon_retry", palette::kRetryFace},
    };
    for (const Button& b : buttons)
        for (bool pressed : {false, true}) {
            // Starts again from the template for each state, so the shift of the pressed face
            // cannot carry over into the resting picture.
            std::string s = src.button;
            put(s, "@LABEL@", xmlText(b.label));
            put(s, "@TOP@", b.face.top);
            put(s, "@BOTTOM@", b.face.bottom);
            put(s, "@INK@", b.face.ink);
            SvgPose svg(s);
            svg.pick("icon_", b.icon, "icon_play");
            // Pressed: the face sinks onto its shadow.
            if (pressed) svg.transform("face", "translate(0 8)");
            out.push_back({std::string("button/") + b.name + (pressed ? "_pressed" : ""), svg.text(), 300, 100, 100, 0.5,
                           0.5, b.label});
        }
    out.push_back({"button/pause", src.pause, 96, 96, 100, 0.5, 0.5, ""});
    // Faces without a label for the round's panels: the HUD writes their words, in the face's ink.
    struct PanelFace { const char* name; palette::Face face; };
    for (const PanelFace& f : {PanelFace{"panel_resume", palette::kResumeFace}, PanelFace{"panel_exit", palette::kRetryFace},
                               PanelFace{"panel_revive", palette::kReviveFace}, PanelFace{"panel_giveUp", palette::kSkipFace},
                               PanelFace{"panel_next", palette::kResumeFace}}) {
        std::string s = src.panelButton;
        put(s, "@TOP@", f.face.top);
        put(s, "@BOTTOM@", f.face.bottom);
        // The empty label makes indexOf leave the label key out of this entry.
        out.push_back({std::string("button/") + f.name, s, 520, 140, 100, 0.5, 0.5, ""});
    }
}

void addTutorial(const Sources& src, std::vector<Picture>& out) {
    for (int i = 0; i < 4; ++i) {
        std::string s = src.tutorial;
        put(s, "@HEAD@", xmlText(kTutorialHeads[i]));
        SvgPose svg(s);
        // The same i selects the drawing's group, the heading and the picture's name, so the
        // groups in the template must be numbered from page_0 to page_3.
        svg.pick("page_", "page_" + std::to_string(i), "page_0");
        out.push_back({"tutorial/page_" + std::to_string(i), svg.text(), 480, 360, 100, 0.5, 0.5, kTutorialHeads[i]});
    }
}

void addTitle(const Sources& src, std::vector<Picture>& out) {
    out.push_back({"title/boot", src.boot, 540, 960, 50, 0.5, 0.5, ""});
    out.push_back({"title/background", src.background, 540, 960, 50, 0.5, 0.5, ""});
    std::string logo = src.logo;
    // The closing @ is part of each placeholder, so @RIBBON@ does not occur inside @RIBBONINK@ and
    // the two calls do not depend on their order.
    put(logo, "@RIBBONINK@", palette::kRibbonInk);
    put(logo, "@RIBBON@", palette::kRibbon);
    out.push_back({"title/logo", logo, 480, 260, 100, 0.5, 0.5, "Ballad Lane"});
    // One drawing gives two pictures, each with the other's group hidden, so the fill can be
    // resized without touching the back.
    SvgPose back(src.loadbar), fill(src.loadbar);
    back.hide("fill");
    fill.hide("back");
    // Crops the view to the fill picture's own 640 by 40 pixels, so one drawing unit stays one
    // pixel. Without the crop, the larger drawing would be squeezed into the smaller picture.
    fill.viewBox(0, 0, 640, 40);
    out.push_back({"title/loadBarBack", back.text(), 700, 64, 100, 0.5, 0.5, ""});
    // Driven by width from the left edge.
    out.push_back({"title/loadBarFill", fill.text(), 640, 40, 100, 0.0, 0.5, ""});
    std::string play = src.playButton;
    put(play, "@TOP@", palette::kPlayFace.top);
    put(play, "@BOTTOM@", palette::kPlayFace.bottom);
    put(play, "@INK@", palette::kPlayFace.ink);
    // Made after the colours are filled in, so both states share them; play itself is used unposed
    // as the resting button.
    SvgPose pressed(play);
    pressed.transform("face", "translate(0 10)");
    out.push_back({"title/playButton", play, 340, 120, 100, 0.5, 0.5, "Chơi ngay"});
    out.push_back({"title/playButtonPressed", pressed.text(), 340, 120, 100, 0.5, 0.5, "Chơi ngay"});
    for (const char* kind : {"single", "pair"}) {
        SvgPose note(src.note);
        note.pick("note_", std::string("note_") + kind, "note_single");
        out.push_back({std::string("title/note_") + kind, note.text(), 60, 60, 100, 0.5, 0.5, ""});
    }
}

std::string assetPath(const std::string& name) {
    // Title pictures live under art/title, the rest under art/round.
    return name.rfind("title/", 0) == 0 ? "art/" + name : "art/round/" + name;
}

bool renderAll(const std::vector<Picture>& pics, const fs::path& outDir, std::string& error) {
    std::vector<SvgRender> batch;
    batch.reserve(pics.size());
    // The batch holds the addresses of the svg strings inside pics, so the list must not change
    // until rendering returns.
    for (const Picture& p : pics)
        batch.push_back({&p.svg, p.width, p.height, (outDir / (assetPath(p.name) + ".png")).string()});
    return renderSvgsInParallel(batch, 8, error);
}

// Converts #rrggbb to four numbers from 0 to 1, rounded to three decimals, with alpha fixed at 1.
// For #ff7a8a the bytes 255, 122 and 138 give 1.0, 0.478 and 0.541. A part that does not parse
// stays 0.
json rgba(const char* hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex, "#%02x%02x%02x", &r, &g, &b);
    auto c = [](unsigned v) { return static_cast<double>(static_cast<int>(v / 255.0 * 1000 + 0.5)) / 1000; };
    return json::array({c(r), c(g), c(b), 1.0});
}

// Gives each side's lane colours both as numbers and as hex text. Opponent lanes are renumbered
// from 0, so element 0 of the opponent arrays is kLanes[4].
json laneColors() {
    json hex = json::array(), hexOp = json::array(), col = json::array(), colOp = json::array();
    for (int i = 0; i < 4; ++i) {
        hex.push_back(kLanes[i].base);
        col.push_back(rgba(kLanes[i].base));
        hexOp.push_back(kLanes[i + 4].base);
        colOp.push_back(rgba(kLanes[i + 4].base));
    }
    return {{"colorLane", col}, {"colorLaneHex", hex}, {"colorLaneOpponent", colOp}, {"colorLaneOpponentHex", hexOp}};
}

json indexOf(const std::vector<Picture>& pics) {
    json pictures = json::object();
    for (const Picture& p : pics) {
        json e = {{"path", assetPath(p.name)}, {"width", p.width}, {"height", p.height},
                  {"pixelsPerUnit", p.pixelsPerUnit}, {"pivot", json::array({p.pivotX, p.pivotY})}};
        if (!p.label.empty()) e["label"] = p.label;
        // The name is the key, so a second picture with the same name would replace the first
        // entry.
        pictures[p.name] = e;
    }
    // Builds paths for the range from up to but not including to: "box/icon_" with 4 and 8 yields
    // icon_4 to icon_7. Names are rebuilt here and not looked up in pics, so renaming a picture in
    // an add function needs the same change in these lists.
    auto paths = [](const std::string& prefix, int from, int to, const std::string& suffix = "") {
        json a = json::array();
        for (int i = from; i < to; ++i) a.push_back(assetPath(prefix + std::to_string(i) + suffix));
        return a;
    };
    json tapFrames = json::array();
    // One inner list per lane: the four press frames in order, then the rest picture.
    for (int lane = 0; lane < 4; ++lane) {
        json a = paths("tap/lane_" + std::to_string(lane) + "_press_", 0, 4);
        a.push_back(assetPath("tap/lane_" + std::to_string(lane)));
        tapFrames.push_back(a);
    }
    json lists = {
        {"iconSpriteList", paths("box/icon_", 0, 4)},
        {"iconSpriteListOpponent", paths("box/icon_", 4, 8)},
        {"lineSpriteList", paths("box/line_", 0, 4)},
        {"lineSpriteListOpponent", paths("box/line_", 4, 8)},
        {"lineEndSpriteList", paths("box/lineEnd_", 0, 4)},
        {"lineEndSpriteListOpponent", paths("box/lineEnd_", 4, 8)},
        {"tapIdle", paths("tap/lane_", 0, 4)},
        {"tapFrames", tapFrames},
        // Element k shows at count-down step k + 1: "go" last, "3" first.
        {"listCountDown", json::array({assetPath("countdown/go"), assetPath("countdown/1"), assetPath("countdown/2"),
                                       assetPath("countdown/3")})},
        {"tutorialSprites", paths("tutorial/page_", 0, 4)},
    };
    json descriptions = json::array();
    for (const char* t : kTutorialTexts) descriptions.push_back(t);
    return {{"pictures", pictures},
            {"lists", lists},
            {"tutorialDescriptions", descriptions},
            {"laneColors", "art/round/laneColors"},
            {"loadingBar", {{"minFillWidth", 76.86}, {"maxFillWidth", 634.32}}}};
}

}  // namespace

bool RoundArt::writeAll(const std::string& artDirName, const std::string& outDirName, std::string& error) {
    const fs::path artDir(artDirName), outDir(outDirName);
    Sources src;
    if (!readSources(artDir, src, error)) return false;
    std::vector<Picture> pics;
    // The add functions only append to pics and are independent of one another, but all must run
    // before renderAll and indexOf, which walk the complete list.
    addBoxes(src, pics);
    addTapArea(src, pics);
    addCountDown(src, pics);
    addPanels(src, pics);
    addTutorial(src, pics);
    addTitle(src, pics);
    if (!renderAll(pics, outDir, error)) return false;
    // The && skips the index when the lane colours, which it refers to, could not be written.
    return writeText(outDir / "art/round/laneColors.json", laneColors().dump(1) + "\n", error) &&
           writeText(outDir / "art/round/index.json", indexOf(pics).dump(1) + "\n", error);
}

}  // namespace assetgen

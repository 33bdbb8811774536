/*
 * Turns the roster, the SVG drawings and the song catalogue into PNG pictures, animator
 * controllers, character descriptions and stage maps. The builders write their JSON at once but
 * only queue pictures in a shared job list, which is rendered in one parallel batch afterwards.
 * Stage maps come last, since they need the weeks and the singers gathered from the roster. Naming
 * a single character builds and renders that one and skips the rest. Any failing step ends the run
 * with a message, while songs with unusable ids are merely skipped.
 */
#include "tools/assetgen/art/Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/assetgen/TextFile.h"
#include "tools/assetgen/art/StageDescription.h"
#include "tools/assetgen/art/SvgPose.h"

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every figure is drawn on the same skeleton in a 320 x 400 box, so one set of poses fits all.
constexpr int kFigW = 320, kFigH = 400;
// Joint positions in drawing units, used as rotation and scaling centres. The drawings must keep
// their joints here, or limbs swing about the wrong point.
constexpr double kFootX = 160, kFootY = 392, kHipX = 160, kHipY = 290, kNeckX = 160, kNeckY = 178;
constexpr double kShoulderLX = 122, kShoulderRX = 198, kShoulderY = 198;
constexpr double kElbowLX = 116, kElbowRX = 204, kElbowY = 250;
// Turns drawing pixels into world units: the figure is 3.2 by 4 units, and its foot point comes
// out at (0, -1.92), from (200 - 392) / 100.
constexpr double kPixelsPerUnit = 100;
const char* const kDirNames[4] = {"left", "down", "up", "right"};

// The numeric defaults leave the drawing as it was drawn. Only the eye and mouth groups are then
// chosen, by id.
struct Pose {
    double dx = 0, sx = 1, sy = 1;         // whole figure, scaled about the feet
    double lean = 0;                        // upper body about the hip
    double head = 0, headDy = 0;            // head tilt about the neck
    double armL = 0, foreL = 0, armR = 0, foreR = 0;  // degrees, clockwise
    std::string eyes = "eyes_open", mouth = "mouth_rest";
};

// The mic rests at the chest; the free arm hangs.
Pose restPose() {
    Pose p;
    p.armL = 8;
    p.foreL = -10;
    p.armR = 14;
    p.foreR = 128;
    return p;
}

// Linear blend in which k = 0 gives `a`, k = 1 gives `b`, and a larger k overshoots: an arm going
// from 8 to 78 degrees reaches 90.6 at k = 1.18. Eyes and mouth cannot be blended, so they come
// from `b` whatever k is.
Pose mix(const Pose& a, const Pose& b, double k) {
    Pose p = b;
    auto m = [k](double x, double y) { return x + (y - x) * k; };
    p.dx = m(a.dx, b.dx); p.sx = m(a.sx, b.sx); p.sy = m(a.sy, b.sy); p.lean = m(a.lean, b.lean);
    p.head = m(a.head, b.head); p.headDy = m(a.headDy, b.headDy);
    p.armL = m(a.armL, b.armL); p.foreL = m(a.foreL, b.foreL); p.armR = m(a.armR, b.armR); p.foreR = m(a.foreR, b.foreR);
    return p;
}

// Target of a singing direction; `second` is the second lane set (both arms, eyes shut).
Pose singPose(int dir, bool second) {
    // Starts from rest, so whatever a direction does not set keeps its rest value. In directions 0
    // to 2 that leaves the bent mic arm in place.
    Pose p = restPose();
    p.mouth = "mouth_open";
    // 0 leans left, 1 crouches, 2 stretches up and 3 leans right. Negative angles turn
    // counter-clockwise.
    switch (dir) {
        case 0: p.lean = -7; p.head = -10; p.armL = 78; p.foreL = -6; break;
        case 1: p.sy = 0.9; p.sx = 1.04; p.head = 5; p.headDy = 6; p.armL = 28; p.foreL = -70; p.mouth = "mouth_o"; p.eyes = "eyes_shut"; break;
        case 2: p.sy = 1.04; p.head = -4; p.headDy = -6; p.armL = 168; p.foreL = 4; break;
        default: p.lean = 7; p.head = 10; p.armR = -84; p.foreR = -8; p.mouth = "mouth_o"; break;
    }
    // Moves the arm that the first set left at rest: the right one for directions 0 to 2, the left
    // one for 3. Lean, scale and mouth stay as chosen above.
    if (second) {
        p.eyes = "eyes_shut";
        switch (dir) {
            case 0: p.armR = 60; p.foreR = 40; break;
            case 1: p.armR = -28; p.foreR = 70; break;
            case 2: p.armR = -168; p.foreR = -4; break;
            default: p.armL = -60; p.foreL = -40; break;
        }
    }
    return p;
}

Pose missPose(int dir, double shake) {
    // Going 35% of the way to the singing pose keeps the missed direction recognisable: for
    // direction 0 the left arm reaches 8 + 0.35 * 70 = 32.5 degrees. The settings below then
    // replace the body scale, head and face.
    Pose p = mix(restPose(), singPose(dir, false), 0.35);
    p.dx = shake;
    p.sx = 0.97;
    p.sy = 0.95;
    p.head = -6 + shake;
    p.headDy = 7;
    p.eyes = "eyes_miss";
    p.mouth = "mouth_miss";
    return p;
}

// Takes formats with up to three floating-point fields; surplus arguments are ignored by snprintf.
// Output beyond 159 characters would be cut.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

void apply(SvgPose& svg, const Pose& p) {
    // SVG applies this list from right to left: feet to the origin, scale, back again, then the
    // sideways shift. The feet therefore stay on the ground when the body squashes; at sy = 0.9
    // the neck moves from y 178 to 199.4.
    svg.transform("figure", fmt("translate(%.2f 0)", p.dx) + fmt(" translate(%.2f %.2f)", kFootX, kFootY) +
                                fmt(" scale(%.4f %.4f)", p.sx, p.sy) + fmt(" translate(%.2f %.2f)", -kFootX, -kFootY));
    svg.transform("upper", fmt("rotate(%.2f %.2f %.2f)", p.lean, kHipX, kHipY));
    // The tilt is applied first and the drop second, so headDy moves straight down whatever the
    // angle.
    svg.transform("head", fmt("translate(0 %.2f)", p.headDy) + " " + fmt("rotate(%.2f %.2f %.2f)", p.head, kNeckX, kNeckY));
    svg.transform("armL", fmt("rotate(%.2f %.2f %.2f)", p.armL, kShoulderLX, kShoulderY));
    svg.transform("forearmL", fmt("rotate(%.2f %.2f %.2f)", p.foreL, kElbowLX, kElbowY));
    svg.transform("armR", fmt("rotate(%.2f %.2f %.2f)", p.armR, kShoulderRX, kShoulderY));
    svg.transform("forearmR", fmt("rotate(%.2f %.2f %.2f)", p.foreR, kElbowRX, kElbowY));
    // The third argument is used when a drawing lacks the wanted expression. A missing mouth falls
    // back to the open one, not the resting one.
    svg.pick("eyes_", p.eyes, "eyes_open");
    svg.pick("mouth_", p.mouth, "mouth_open");
}

// The song list's picture of a character: head and shoulders on a rounded tile of its own
// colours, framed like the list's other buttons.
constexpr int kPortraitSize = 120;

std::string portraitSvg(const std::string& svgText, const json& desc) {
    SvgPose svg(svgText);
    // The arms are hidden afterwards because only head and shoulders should show; the pose still
    // sets the face.
    Pose p = restPose();
    p.mouth = "mouth_open";
    apply(svg, p);
    svg.hide("armL");
    svg.hide("armR");
    // The tile in the figure's own units: the view spans kView of them over kPortraitSize pixels.
    constexpr double kViewX = 50, kViewY = 24, kView = 220, k = kView / kPortraitSize;
    svg.viewBox(kViewX, kViewY, kView, kView);
    // The roster gives the tile's top and bottom colours; a character without them gets cream.
    const json colours = desc.value("portrait", json::array());
    // Each colour falls back separately, so an array with one string keeps its own top colour and
    // gets the default bottom.
    auto colour = [&colours](size_t i, const char* otherwise) {
        return colours.is_array() && colours.size() > i && colours[i].is_string() ? colours[i].get<std::string>()
                                                                                  : std::string(otherwise);
    };
    const std::string top = colour(0, "#fff4de"), bottom = colour(1, "#d6c4aa");
    // In pixels, a 108-wide tile inset by 6 on each side, with corners of radius 24.
    const std::string tile = fmt("x=\"%.2f\" y=\"%.2f\" ", kViewX + 6 * k, kViewY + 6 * k) +
                             fmt("width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\"", 108 * k, 108 * k, 24 * k);
    std::string out = svg.text();
    // Just past the end of the root tag, which is where the drawing's content begins.
    const size_t open = out.find('>', out.find("<svg")) + 1;
    const size_t close = out.rfind("</svg>");
    // The end is edited first so that `open` stays a valid offset. This closes the clipping group
    // that the next insertion opens, and it draws the border outside that group so the outer half
    // of the stroke is not clipped away.
    out.insert(close, "</g><rect " + tile + " fill=\"none\" stroke=\"#2b1d2e\" stroke-width=\"" + fmt("%.2f", 6 * k) + "\"/>");
    out.insert(open, "<defs><linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
                         top + "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient><clipPath id=\"tileClip\"><rect " +
                         tile + "/></clipPath></defs><rect " + tile + " fill=\"url(#tile)\"/><g clip-path=\"url(#tileClip)\">");
    return out;
}

// One picture to render. `path` is relative to the output folder and has no extension; renderAll
// adds ".png".
struct Job {
    std::string svg;
    int width = 0, height = 0;
    std::string path;
    bool frame = false;  // an animation frame: stored trimmed to where it shows
};

struct Clip {
    std::string name;
    std::vector<std::string> frames;  // asset paths without extension
    double frameRate = 12;
    bool loop = false;
};

// Collects the frames of a drawing and the clips they make up.
class Sheet {
public:
    Sheet(std::string folder, std::vector<Job>& jobs) : folder_(std::move(folder)), jobs_(jobs) {}

    // Queues the picture and returns its asset path, so job and clip agree on the name: folder
    // "art/x", clip "Sing0" and n = 2 give "art/x/Sing0_2".
    std::string frame(const std::string& clip, int n, const SvgPose& svg, int w, int h) {
        std::string asset = folder_ + "/" + clip + "_" + std::to_string(n);
        jobs_.push_back({svg.text(), w, h, asset, true});
        return asset;
    }

private:
    std::string folder_;
    // Borrowed from the caller, so the list has to outlive the sheet.
    std::vector<Job>& jobs_;
};

// A clip that plays once says so at its end, so the animator can be switched off while it holds
// the last frame; `leavesByItself` (an exit transition follows) keeps the animator on for it.
json clipJson(const Clip& c, bool leavesByItself = false) {
    json out = {{"name", c.name}, {"frames", c.frames}, {"frameRate", c.frameRate}, {"loop", c.loop}};
    // The event sits one past the last zero-based frame, so a six-frame clip gets frame 6. Looping
    // clips have no end and get no event.
    if (!c.loop)
        out["events"] = json::array(
            {{{"function", "OnAnimationEnd"}, {"frame", c.frames.size()}, {"int", leavesByItself ? 1 : 0}}});
    return out;
}

json trigger(const std::string& n) { return {{"name", n}, {"type", "trigger"}}; }

json onTrigger(const std::string& from, const std::string& to, const std::string& param) {
    return {{"from", from}, {"to", to}, {"conditions", json::array({{{"parameter", param}, {"mode", "trigger"}}})}};
}

json afterClip(const std::string& from, const std::string& to, double exitTime) {
    // The idle clip's last frame is the rest pose: land there, not at the start of a bounce.
    return {{"from", from}, {"to", to}, {"hasExitTime", true}, {"exitTime", exitTime}, {"offset", 1.0}};
}

// Frames, animator controller and description of one character.
bool buildCharacter(const json& desc, const fs::path& artDir, const fs::path& outDir, std::vector<Job>& jobs,
                    std::string& error) {
    const std::string name = desc.value("name", std::string());
    std::string svgText;
    // The name is tested first, so a nameless entry never tries to read a drawing. An empty error
    // afterwards therefore means the name was missing.
    if (name.empty() || !readText(artDir / desc.value("svg", std::string()), svgText, error)) {
        if (error.empty()) error = "a character has no name";
        return false;
    }
    const int dirs = desc.value("extraDirections", false) ? 8 : 4;
    const std::string folder = "art/" + name;
    Sheet sheet(folder, jobs);
    std::vector<Clip> clips;

    // Every frame starts from a fresh copy of the drawing, so groups hidden for one pose do not
    // stay hidden in the next.
    auto framesOf = [&](const std::string& clip, const std::vector<Pose>& poses) {
        std::vector<std::string> out;
        for (size_t i = 0; i < poses.size(); ++i) {
            SvgPose svg(svgText);
            apply(svg, poses[i]);
            out.push_back(sheet.frame(clip, static_cast<int>(i), svg, kFigW, kFigH));
        }
        return out;
    };

    // Idle: one bounce, down on the beat and back up; 6 frames at 12 fps.
    {
        std::vector<Pose> poses;
        // Vertical scale of each frame, from which width, head drop and arm swing are derived.
        // 0.93 gives a width of 1.035, a head drop of 4.2 and a left arm at 12.2 degrees. The last
        // value must stay 1.0 so that the clip ends exactly in the rest pose.
        const double squash[6] = {0.93, 0.95, 0.975, 0.995, 1.008, 1.0};
        for (int i = 0; i < 6; ++i) {
            Pose p = restPose();
            p.sy = squash[i];
            p.sx = 1 + (1 - squash[i]) * 0.5;
            p.headDy = (1 - squash[i]) * 60;
            p.head = (i < 3 ? 2.5 : 0) * (1 - i / 6.0);
            p.armL += (1 - squash[i]) * 60;
            p.armR -= (1 - squash[i]) * 40;
            if (i == 0) p.eyes = "eyes_shut";
            poses.push_back(p);
        }
        // Must remain the first clip, because the character's still sprite is taken from the last
        // frame of the first clip.
        clips.push_back({"Idle", framesOf("Idle", poses), 12, false});
    }
    for (int d = 0; d < dirs; ++d) {
        const std::string ds = std::to_string(d);
        // Directions 4 to 7 reuse the first four with the second arm set: d = 6 becomes
        // singPose(2, true).
        const Pose target = singPose(d & 3, d >= 4), rest = restPose();
        // `a` overshoots the target by 18%, `b` settles on it, and `c` differs only in the mouth,
        // so the order a, b, c, b snaps into the pose and then moves the lips.
        Pose a = mix(rest, target, 1.18), b = target, c = target;
        c.mouth = target.mouth == "mouth_o" ? "mouth_open" : "mouth_o";
        clips.push_back({"Sing" + ds, framesOf("Sing" + ds, {a, b, c, b}), 24, false});
        // While a long note is held the clip loops, and the 6% overshoot and changed mouth of h2
        // keep the figure moving.
        Pose h1 = target, h2 = mix(rest, target, 1.06);
        h2.mouth = "mouth_o";
        clips.push_back({"SingLongStart" + ds, framesOf("SingLongStart" + ds, {a, h1, h2}), 10, true});
        // Three steps back towards rest, at 70%, 40% and 15% of the pose. The blend would keep the
        // singing mouth, so each step sets its own.
        Pose e1 = mix(rest, target, 0.7), e2 = mix(rest, target, 0.4), e3 = mix(rest, target, 0.15);
        e1.mouth = "mouth_o";
        e2.mouth = e3.mouth = "mouth_rest";
        e2.eyes = e3.eyes = target.eyes;
        clips.push_back({"SingLongEnd" + ds, framesOf("SingLongEnd" + ds, {e1, e2, e3}), 16, false});
        // The shake shrinks from 5 units either way to 2 and then 0, so the last frame holds
        // still.
        clips.push_back({"MissNote" + ds, framesOf("MissNote" + ds, {missPose(d & 3, -5), missPose(d & 3, 5),
                                                                      missPose(d & 3, -2), missPose(d & 3, 0)}),
                         16, false});
    }

    // Icons: the head alone, healthy and losing.
    for (const char* which : {"icon", "iconDie"}) {
        SvgPose svg(svgText);
        Pose p = restPose();
        if (std::string(which) == "iconDie") {
            p.eyes = "eyes_miss";
            p.mouth = "mouth_miss";
            p.head = -12;
            p.headDy = 6;
        } else {
            p.mouth = "mouth_open";
        }
        apply(svg, p);
        svg.hide("armL");
        svg.hide("armR");
        // A square window to match the square output, so the head fills the icon undistorted. The
        // arms are hidden so they do not reach into it.
        svg.viewBox(55, 20, 210, 210);
        // Leaves the frame flag false, since an icon is a plain picture and not part of an
        // animation.
        jobs.push_back({svg.text(), 150, 150, folder + "/" + which});
    }
    jobs.push_back({portraitSvg(svgText, desc), kPortraitSize, kPortraitSize, folder + "/portrait"});

    // The controller: "Idle" and every singing trigger declared, each state reachable from
    // every other one, and the poses that end returning to the idle rest.
    json params = json::array({trigger("Idle"), {{"name", "IdleSpeed"}, {"type", "float"}, {"default", 1.0}}});
    json states = json::array(), transitions = json::array();
    std::vector<std::string> names;
    for (const Clip& c : clips) names.push_back(c.name);
    // Clip, state and trigger share one name. "Idle" is skipped here because its trigger is
    // already declared above.
    for (const std::string& n : names) {
        if (n != "Idle") params.push_back(trigger(n));
        json st = {{"name", n}, {"clip", n}};
        if (n == "Idle") st["speedParameter"] = "IdleSpeed";
        states.push_back(st);
    }
    for (const std::string& n : names) {
        if (n == "Idle") continue;
        // Starting from any state lets a new note cut off whatever is playing.
        json t = onTrigger("any state", n, n);
        transitions.push_back(t);
    }
    for (const std::string& n : names) {
        // A held long note keeps its pose through the beats; its end returns by itself.
        if (n.rfind("SingLongStart", 0) == 0 || n.rfind("SingLongEnd", 0) == 0) continue;
        // This includes "Idle" to "Idle", so the trigger can restart the bounce while the
        // character is already idling.
        transitions.push_back(onTrigger(n, "Idle", "Idle"));
    }
    // True for "Sing0", "SingLongEnd0" and "MissNote0", false for "SingLongStart0" and "Idle". The
    // exit transitions and the flag in each clip's end event both use this test, which keeps them
    // in step.
    auto returnsByItself = [](const std::string& n) {
        return (n.rfind("Sing", 0) == 0 && n.rfind("SingLongStart", 0) != 0) || n.rfind("MissNote", 0) == 0;
    };
    for (const std::string& n : names) {
        if (!returnsByItself(n)) continue;
        // The order of the tests matters: "SingLongEnd" also begins with "Sing" and must be caught
        // before the general value of 3.0.
        const double exitTime = n.rfind("MissNote", 0) == 0 ? 2.0 : n.rfind("SingLongEnd", 0) == 0 ? 1.0 : 3.0;
        transitions.push_back(afterClip(n, "Idle", exitTime));
    }
    json controller = {{"name", name}, {"parameters", params}, {"defaultState", "Idle"}, {"states", states},
                       {"transitions", transitions}};
    json clipList = json::array();
    for (const Clip& c : clips) clipList.push_back(clipJson(c, returnsByItself(c.name)));
    controller["clips"] = clipList;
    if (!writeText(outDir / folder / "controller.json", controller.dump(1) + "\n", error)) return false;

    // Foot point: local to the sprite's centre, in world units with y up.
    json character = {
        {"name", name},
        {"displayName", desc.value("displayName", name)},
        {"controller", folder + "/controller"},
        {"sprite", clips.front().frames.back()},
        {"idleClip", "Idle"},
        {"idleSpeedScale", 1.0},
        {"icon", folder + "/icon"},
        {"iconDie", folder + "/iconDie"},
        {"portrait", folder + "/portrait"},
        {"pixelsPerUnit", kPixelsPerUnit},
        {"pivot", {0.5, 0.5}},
        {"size", {kFigW, kFigH}},
        {"foot", {(kFootX - kFigW / 2.0) / kPixelsPerUnit, (kFigH / 2.0 - kFootY) / kPixelsPerUnit}},
        {"offsetShowCam", kFocusLean},
        {"colorChangeWhenMiss", {85, 40, 193, 255}},
        {"directions", dirs},
    };
    return writeText(outDir / folder / "character.json", character.dump(1) + "\n", error);
}

// A prop: a still picture, or one that glows on a trigger ("Glow": lit, fading, out).
bool buildProp(const json& desc, const fs::path& artDir, const fs::path& outDir, std::vector<Job>& jobs,
               std::string& error) {
    const std::string name = desc.value("name", std::string());
    std::string svgText;
    if (!readText(artDir / desc.value("svg", std::string()), svgText, error)) return false;
    const int w = desc.value("width", 160), h = desc.value("height", 160);
    const std::string folder = "art/props/" + name;
    // Hides the given groups, queues the picture and returns its path, so it can be called right
    // inside a clip's frame list.
    auto frame = [&](const std::string& asset, std::vector<std::string> hidden) {
        SvgPose svg(svgText);
        for (const auto& id : hidden) svg.hide(id);
        jobs.push_back({svg.text(), w, h, asset, true});
        return asset;
    };
    // A prop without a glow is a single picture and gets no controller.
    if (!desc.value("glow", false)) {
        frame(folder + "/Rest_0", {});
        return true;
    }
    // Both glow groups are hidden here, making this the unlit picture.
    Clip rest{"Rest", {frame(folder + "/Rest_0", {"glow_strong", "glow"})}, 12, false};
    // Goes from fully lit to the weak glow to unlit. The last step reuses the picture of "Rest"
    // instead of queueing another. At 8 frames per second the three frames last 0.375 s.
    Clip glow{"Glow", {frame(folder + "/Glow_0", {}), frame(folder + "/Glow_1", {"glow_strong"}), rest.frames[0]}, 8, false};
    json controller = {
        {"name", name},
        {"parameters", json::array({trigger("Glow")})},
        {"clips", json::array({clipJson(rest), clipJson(glow, true)})},
        {"states", json::array({{{"name", "Rest"}, {"clip", "Rest"}}, {{"name", "Glow"}, {"clip", "Glow"}}})},
        {"defaultState", "Rest"},
        {"transitions", json::array({onTrigger("any state", "Glow", "Glow"),
                                     {{"from", "Glow"}, {"to", "Rest"}, {"hasExitTime", true}, {"exitTime", 1.0}}})},
    };
    return writeText(outDir / folder / "controller.json", controller.dump(1) + "\n", error);
}

// One-clip controller of a start, end or lose animation object.
json playOnce(const std::string& name, const Clip& clip) {
    return {{"name", name}, {"parameters", json::array()}, {"clips", json::array({clipJson(clip)})},
            {"states", json::array({{{"name", clip.name}, {"clip", clip.name}}})}, {"defaultState", clip.name},
            {"transitions", json::array()}};
}

bool buildStageAnimations(const fs::path& artDir, const fs::path& outDir, std::vector<Job>& jobs, std::string& error) {
    std::string curtain, lose;
    if (!readText(artDir / "anim/curtain.svg", curtain, error) || !readText(artDir / "anim/lose.svg", lose, error))
        return false;
    Clip open{"Open", {}, 12, false};
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 makes the last frame reach exactly 1, so the curtain ends at its full
        // shift of 300; frame 3 has k = 1/3 and has moved just 33.
        double k = i / double(n - 1);
        double shift = 300 * k * k;  // slow start, quick finish
        SvgPose svg(curtain);
        svg.transform("curtainL", fmt("translate(%.2f 0)", -shift));
        svg.transform("curtainR", fmt("translate(%.2f 0)", shift));
        std::string asset = "art/anim/curtain/Open_" + std::to_string(i);
        jobs.push_back({svg.text(), 540, 960, asset, true});
        open.frames.push_back(asset);
    }
    // The same pictures in reverse order, so closing the curtain adds no render jobs.
    Clip close{"Close", std::vector<std::string>(open.frames.rbegin(), open.frames.rend()), 12, false};
    Clip fall{"Lose", {}, 12, false};
    for (int i = 0; i < 12; ++i) {
        double k = i / 11.0;
        SvgPose svg(lose);
        // The heart stays whole for the first 30% of the clip, then `split` runs from 0 to 1.
        // Frame 3 (k = 0.27) is still closed and frame 4 (k = 0.36) has split = 0.09.
        double split = k < 0.3 ? 0 : (k - 0.3) / 0.7;
        // Sideways drift and rotation grow evenly while the drop uses the square, so the halves
        // speed up as they fall. Both turn about (270, 420).
        svg.transform("heartL", fmt("translate(%.2f %.2f) rotate(%.2f 270 420)", -40 * split, 160 * split * split, -25 * split));
        svg.transform("heartR", fmt("translate(%.2f %.2f) rotate(%.2f 270 420)", 40 * split, 170 * split * split, 25 * split));
        svg.transform("shade", fmt("scale(1 1) translate(0 %.2f)", 0.0));
        // Frames 0 and 1 show the heart without its crack; it appears in frame 2, before the
        // halves part.
        if (k < 0.15) svg.hide("crack");
        std::string asset = "art/anim/lose/Lose_" + std::to_string(i);
        jobs.push_back({svg.text(), 540, 960, asset, true});
        fall.frames.push_back(asset);
    }
    // As the curtain is fully open the camera turns to the player (through the stage's AnimationTool).
    json intro = playOnce("intro", open);
    // Replaces the event list made by clipJson, so the intro carries this event instead of
    // OnAnimationEnd. Frame n - 1 is the last picture, where the curtain has reached its full
    // shift.
    intro["clips"][0]["events"] = json::array({{{"function", "FocusCharacter"}, {"frame", n - 1}, {"int", 1}}});
    return writeText(outDir / "art/anim/intro/controller.json", intro.dump(1) + "\n", error) &&
           writeText(outDir / "art/anim/outro/controller.json", playOnce("outro", close).dump(1) + "\n", error) &&
           writeText(outDir / "art/anim/lose/controller.json", playOnce("lose", fall).dump(1) + "\n", error);
}

bool buildHud(const fs::path& artDir, std::vector<Job>& jobs, std::string& error) {
    std::string bar, word;
    if (!readText(artDir / "hud/healthbar.svg", bar, error) || !readText(artDir / "hud/judgement.svg", word, error))
        return false;
    // Both pictures come from one drawing and are rendered at the same size, so the fill lines up
    // with the bar behind it.
    SvgPose back(bar), fill(bar);
    back.hide("fill");
    fill.hide("back");
    fill.hide("frame");
    jobs.push_back({back.text(), 600, 48, "art/hud/healthBar"});
    jobs.push_back({fill.text(), 600, 48, "art/hud/healthBarFill"});
    struct Word { const char* name; const char* top; const char* bottom; };
    for (const Word& wd : {Word{"PERFECT", "#fff59d", "#ff9800"}, Word{"GOOD", "#b9f6ca", "#00c853"},
                           Word{"COOL", "#b3e5fc", "#2979ff"}, Word{"BAD", "#e1bee7", "#8e24aa"}}) {
        // A fresh copy for each word, because the replacements below consume the placeholders.
        std::string s = word;
        auto put = [&s](const std::string& key, const std::string& v) {
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + v.size())) s.replace(at, key.size(), v);
        };
        put("@TEXT@", wd.name);
        put("@TOP@", wd.top);
        put("@BOTTOM@", wd.bottom);
        jobs.push_back({s, 360, 120, std::string("art/judgement/") + wd.name});
    }
    return true;
}

bool renderAll(const std::vector<Job>& jobs, const fs::path& outDir, std::string& error) {
    // The batch points at the SVG text inside `jobs`, so that list must not change until rendering
    // returns.
    std::vector<SvgRender> batch;
    batch.reserve(jobs.size());
    for (const Job& j : jobs)
        batch.push_back({&j.svg, j.width, j.height, (outDir / (j.path + ".png")).string(), j.frame});
    return renderSvgsInParallel(batch, 16, error);
}

// These names become file and folder names under the output folder, so separators and ".." are
// refused, along with an empty name. A name such as "a..b" is refused too.
bool safeName(const std::string& s) {
    return !s.empty() && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
           s.find("..") == std::string::npos;
}

}  // namespace

bool Art::writeAll(const std::string& artDirName, const std::string& catalogue, const std::string& outDirName,
                   const std::string& only, std::string& error) {
    const fs::path artDir(artDirName), outDir(outDirName);
    std::string rosterText;
    if (!readText(artDir / "roster.json", rosterText, error)) return false;
    // With exceptions turned off, bad JSON comes back as a discarded value. The object check
    // matters as well, because value() throws on anything else.
    json roster = json::parse(rosterText, nullptr, false);
    if (roster.is_discarded() || !roster.is_object()) {
        error = "roster.json is not readable";
        return false;
    }
    std::vector<Job> jobs;
    bool any = false;
    for (const json& c : roster.value("characters", json::array())) {
        // Filtering comes before the name check, so a bad name elsewhere in the roster does not
        // stop a single-character build.
        if (!only.empty() && c.value("name", std::string()) != only) continue;
        if (!safeName(c.value("name", std::string()))) {
            error = "unsafe character name in roster.json";
            return false;
        }
        any = true;
        if (!buildCharacter(c, artDir, outDir, jobs, error)) return false;
    }
    if (!only.empty()) {
        // Without this check a misspelt name would render an empty batch and count as success.
        if (!any) {
            error = "no character " + only + " in roster.json";
            return false;
        }
        return renderAll(jobs, outDir, error);
    }
    const json props = roster.value("props", json::array());
    for (const json& p : props)
        if (!safeName(p.value("name", std::string())) || !buildProp(p, artDir, outDir, jobs, error)) {
            // buildProp fills in its own message, so an empty one means that the name was refused.
            if (error.empty()) error = "unsafe prop name in roster.json";
            return false;
        }
    if (!buildStageAnimations(artDir, outDir, jobs, error) || !buildHud(artDir, jobs, error)) return false;
    std::map<int, json> weeks;
    for (const json& w : roster.value("weeks", json::array())) {
        // An entry without a number becomes -1 and fails unless a drawing called "week-1.svg"
        // exists.
        int n = w.value("week", -1);
        std::string bg;
        if (!readText(artDir / ("stages/week" + std::to_string(n) + ".svg"), bg, error)) return false;
        jobs.push_back({bg, 540, 960, "art/stages/week" + std::to_string(n)});
        weeks[n] = w;
    }
    // Pictures are finished before any stage map is written, so a drawing that fails to render
    // stops the run ahead of the maps.
    if (!renderAll(jobs, outDir, error)) return false;

    // Who sings what: a character sings the songs of its catalogue singer (its shown name unless
    // it says otherwise).
    std::map<std::string, std::string> characterOfSinger;
    // emplace keeps the first entry, so when two characters claim the same singer the one listed
    // earlier in the roster wins.
    for (const json& c : roster.value("characters", json::array()))
        characterOfSinger.emplace(c.value("singer", c.value("displayName", std::string())), c.value("name", std::string()));

    // Stage descriptions: one per catalogue song; an unknown week borrows the first one, a singer
    // without a character of their own leaves the song to the companion.
    std::string catText;
    if (!readText(catalogue, catText, error)) return false;
    json cat = json::parse(catText, nullptr, false);
    // The checks run in this order so that "listSong" is looked up only in a readable object that
    // has it. An empty week list is refused here because the loop below falls back on its first
    // entry.
    if (cat.is_discarded() || !cat.contains("listSong") || !cat["listSong"].is_array() || weeks.empty()) {
        error = "cannot read catalogue " + catalogue;
        return false;
    }
    for (const json& song : cat["listSong"]) {
        const std::string id = song.value("id", std::string());
        if (!safeName(id)) {
            std::fprintf(stderr, "assetgen: song with unsafe id skipped\n");
            continue;
        }
        auto w = weeks.find(song.value("week", 0));
        // The map is sorted, so the fallback is the lowest week number, not the first one listed
        // in the roster. A song without a week looks for week 0.
        const json& week = w != weeks.end() ? w->second : weeks.begin()->second;
        const std::string singer = song.value("singer", std::string());
        auto who = characterOfSinger.find(singer);
        if (who == characterOfSinger.end())
            std::fprintf(stderr, "assetgen: no character sings for \"%s\" (%s); the companion stands in\n",
                         singer.c_str(), id.c_str());
        // The warning above does not stop the song; its map is still written, with this name as
        // the opponent.
        const std::string opponent = who != characterOfSinger.end() ? who->second : "companion";
        if (!writeText(outDir / "maps" / (id + ".json"), stageFor(song, week, props, opponent).dump(1) + "\n", error))
            return false;
    }
    return true;
}

}  // namespace assetgen

#include "tools/assetgen/art/StageDescription.h"

namespace assetgen {

using nlohmann::json;

namespace {

json vec(double x, double y) { return json::array({x, y}); }

}  // namespace

json stageFor(const json& song, const json& week, const json& props, const std::string& opponent) {
    const std::string id = song.value("id", std::string());
    const std::string companion = week.value("companion", std::string("companion"));
    // In the lesson the companion is the one who sings against the player: it stands there once.
    const bool companionSings = opponent == companion;
    json objects = json::array();
    objects.push_back({{"name", "background"}, {"sprite", "art/stages/week" + std::to_string(week.value("week", 0))},
                       {"pixelsPerUnit", 50}, {"position", vec(0, 0)}, {"sortingOrder", -100}});
    auto character = [&](const std::string& obj, const std::string& who, double x, double y, double scale, int order) {
        objects.push_back({{"name", obj}, {"character", "art/" + who + "/character"}, {"position", vec(x, y)},
                           {"scale", vec(scale, scale)}, {"sortingOrder", order}});
    };
    // The round's camera shows about 6.4 units across: both singers stand inside it side by side,
    // below the pause button, and stay inside when the view leans towards the one singing
    // (kFocusLean).
    character("myPlayer", "hero", kSingerX, kSingerY, kSingerScale, 20);
    character("opPlayer", opponent, -kSingerX, kSingerY, kSingerScale, 10);
    if (!companionSings) character("companionPlayer", companion, 0, kSingerY + 0.4, kSingerScale * 0.82, 5);
    json ticks = json::array();
    int k = 0;
    for (const json& d : week.value("decorations", json::array())) {
        const std::string prop = d.value("prop", std::string());
        bool glow = false;
        for (const json& p : props)
            if (p.value("name", std::string()) == prop) glow = p.value("glow", false);
        const std::string obj = prop + "_" + std::to_string(k++);
        json o = {{"name", obj},
                  {"sprite", "art/props/" + prop + "/Rest_0"},
                  {"position", d.value("position", vec(0, 0))},
                  {"scale", d.value("scale", vec(1, 1))},
                  {"sortingOrder", d.value("sortingOrder", 0)}};
        json comps = json::array();
        if (glow) {
            o["animator"] = "art/props/" + prop + "/controller";
            comps.push_back({{"type", "AnimationTick"}, {"animators", json::array({obj})}, {"triggerName", "Glow"}});
            // The lights come on with the music, then glow on every beat.
            comps.push_back({{"type", "TimeMusicTrigger"},
                             {"timeTrigger", 0.0},
                             {"listTrigger", json::array({{{"type", "AnimationTrigger"},
                                                           {"animators", json::array({obj})},
                                                           {"triggerName", "Glow"}}})}});
        } else {
            json s = d.value("scale", vec(1, 1));
            double pulse = d.value("pulse", 1.08);
            comps.push_back({{"type", "ImageScaleTick"},
                             {"scale", vec(s[0].get<double>() * pulse, s[1].get<double>() * pulse)},
                             {"time", d.value("time", 0.15)}});
        }
        o["components"] = comps;
        objects.push_back(o);
        ticks.push_back(obj);
    }
    auto anim = [&](const std::string& name, const std::string& first) {
        objects.push_back({{"name", name}, {"animator", "art/anim/" + name + "/controller"}, {"sprite", first},
                           {"pixelsPerUnit", 50}, {"position", vec(0, 0)}, {"sortingOrder", 100}, {"active", false}});
    };
    // A note drifting to and fro over the middle of the stage, above the singers' heads.
    objects.push_back({{"name", "floatingNote"},
                       {"sprite", "art/title/note_pair"},
                       {"pixelsPerUnit", 80},
                       {"position", vec(0, 4.75)},
                       {"sortingOrder", 4},
                       {"components", json::array({{{"type", "MovingLoop"}, {"range", 1.2}, {"speed", 0.7}}})}});
    anim("intro", "art/anim/curtain/Open_0");
    objects.back()["components"] = json::array({{{"type", "AnimationTool"}}});
    // Sparks in the theme's colour burst over the curtain as it opens.
    objects.push_back({{"name", "introSparks"},
                       {"parent", "intro"},
                       {"position", vec(0, -1)},
                       {"components", json::array({{{"type", "ParticleBurst"}, {"count", 24}, {"sortingOrder", 110}, {"speed", 4.0}},
                                                   {{"type", "ColorConfig"}},
                                                   {{"type", "PlayOnEnable"}}})}});
    anim("outro", "art/anim/curtain/Open_9");
    // The curtain and its sparks close over the round's HUD too (the game draws this layer above it).
    for (json& o : objects)
        if (o["name"] == "intro" || o["name"] == "outro" || o["name"] == "introSparks") o["sortingLayer"] = "OverUi";
    anim("lose", "art/anim/lose/Lose_0");
    // The broken heart grows in from nothing as the round is lost.
    objects.back()["components"] = json::array({{{"type", "ShowAnimationTranform"}, {"timeAnim", 0.4}}});
    json mapData = {
        {"myPlayer", "myPlayer"},
        {"opPlayer", "opPlayer"},
        {"companionPlayer", companionSings ? "opPlayer" : "companionPlayer"},
        // Judgements show on the round HUD's widget.
        {"textScoreBonusEffect", nullptr},
        {"listStartAnimation", json::array({"intro"})},
        {"listEndAnimation", json::array({"outro"})},
        {"listLoseAnimation", json::array({"lose"})},
        {"listTick", ticks},
        {"tapArea", nullptr},
        {"shortNote", nullptr},
        {"longNote", nullptr},
        {"backgroundMusicStart", week.value("musicStart", json(nullptr))},
        {"backgroundMusicEnd", week.value("musicEnd", json(nullptr))},
    };
    return {{"id", id}, {"week", week.value("week", 0)}, {"mapData", mapData}, {"objects", objects}};
}

}  // namespace assetgen

/*
 * Follows the names in the stage maps to what they refer to. For each catalogue song the map is
 * read, and its objects, animation lists and triggers must point at objects, files and parameters
 * that exist. Further tests compare stages with one another and with the roster, so that
 * backgrounds and opponents vary and each singer has a character of their own. Stage objects refer
 * to each other by their "name" string, so most checks first gather names into sets or maps.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/tools/art_support.h"

using namespace art_test;
using nlohmann::json;

namespace {

// Every asset path a stage names, with where it was found.
void collectAssets(const json& obj, std::vector<std::pair<std::string, std::string>>& out) {
    // The first string is only a label for failure messages, such as "opPlayer.character"; the
    // second is the path to resolve.
    for (const char* key : {"sprite", "animator", "character"})
        if (obj.contains(key)) out.emplace_back(obj.value("name", std::string()) + "." + key, obj[key].get<std::string>());
    if (obj.contains("pictures"))
        for (const auto& [word, path] : obj["pictures"].items()) out.emplace_back(word, path.get<std::string>());
}

}  // namespace

// Objects are gathered first, in one pass, because the map data and the trigger components may
// name an object that stands anywhere in the list.
TEST(ArtStage, EverySongHasAStageWhoseNamesResolve) {
    auto songs = assetgen_test::catalogue();
    ASSERT_FALSE(songs.empty());
    for (const auto& song : songs) {
        SCOPED_TRACE(song.id);
        json stage = readJson(assetsDir() / "maps" / (song.id + ".json"));
        ASSERT_TRUE(stage.is_object());
        std::set<std::string> names, animated;
        std::vector<std::pair<std::string, std::string>> assets;
        for (const auto& o : stage["objects"]) {
            names.insert(o["name"].get<std::string>());
            // These names are a subset of the full set, used where an object must be able to play
            // an animation and not merely exist.
            if (o.contains("animator")) animated.insert(o["name"].get<std::string>());
            collectAssets(o, assets);
        }
        for (const auto& [where, path] : assets) EXPECT_TRUE(assetExists(path)) << where << " -> " << path;

        const json& md = stage["mapData"];
        // Each of the three roles has to be present in the map data and name an object on the
        // stage.
        for (const char* key : {"myPlayer", "opPlayer", "companionPlayer"})
            EXPECT_TRUE(names.count(md[key].get<std::string>())) << key;
        for (const char* list : {"listStartAnimation", "listEndAnimation", "listLoseAnimation"}) {
            ASSERT_FALSE(md[list].empty()) << list;
            // The round waits for an animation object's first clip: it must have one.
            for (const auto& n : md[list]) EXPECT_TRUE(animated.count(n.get<std::string>())) << list << " " << n;
        }
        for (const auto& n : md["listTick"]) EXPECT_TRUE(names.count(n.get<std::string>())) << "listTick " << n;
        EXPECT_FALSE(md["listTick"].empty());

        // Trigger components aim at objects that have an animator declaring their trigger.
        for (const auto& o : stage["objects"])
            for (const auto& c : o.value("components", json::array())) {
                // A component may be a trigger itself or carry several in "listTrigger". Both go
                // into one list and get the same check; entries without "animators" are passed
                // over.
                std::vector<json> triggers = {c};
                for (const auto& t : c.value("listTrigger", json::array())) triggers.push_back(t);
                for (const auto& t : triggers) {
                    if (!t.contains("animators")) continue;
                    for (const auto& a : t["animators"]) {
                        ASSERT_TRUE(animated.count(a.get<std::string>())) << a;
                        std::string ctrl;
                        // The assertion above has made sure that an object of this name has an
                        // animator, so a controller path is found here.
                        for (const auto& o2 : stage["objects"])
                            if (o2["name"] == a) ctrl = o2["animator"].get<std::string>();
                        json cj = readJson(assetsDir() / (ctrl + ".json"));
                        bool declared = false;
                        // Looks in the controller's own JSON, since a trigger name it does not
                        // declare could not match any of its parameters.
                        for (const auto& p : cj["parameters"]) declared |= p["name"] == t["triggerName"];
                        EXPECT_TRUE(declared) << ctrl << " lacks " << t["triggerName"];
                    }
                }
            }
    }
}

TEST(ArtStage, TutorialSingsAgainstTheCompanionAndWeeksDiffer) {
    json tutorial = readJson(assetsDir() / "maps/tutorial.json");
    EXPECT_EQ(tutorial["mapData"]["companionPlayer"], tutorial["mapData"]["opPlayer"]);
    std::set<std::string> backgrounds, opponents;
    for (const auto& song : assetgen_test::catalogue()) {
        json stage = readJson(assetsDir() / "maps" / (song.id + ".json"));
        for (const auto& o : stage["objects"]) {
            if (o["name"] == "background") backgrounds.insert(o["sprite"].get<std::string>());
            if (o["name"] == "opPlayer") opponents.insert(o["character"].get<std::string>());
        }
    }
    // Sets count a repeated sprite or character once, so these are numbers of different ones over
    // the whole catalogue.
    EXPECT_GE(backgrounds.size(), 8u);
    EXPECT_GE(opponents.size(), 4u);  // the companion and at least three rivals
}

// Each song is sung on its stage by the character of its own singer, and the catalogue's two
// character icons are the portraits of the two singers standing there.
TEST(ArtStage, EverySongIsSungByItsOwnSingersCharacter) {
    const auto roster = readJson(std::filesystem::path(BALLAD_SOURCE_DIR) / "assets/art/roster.json");
    std::map<std::string, std::string> characterOfSinger;
    // A character without "singer" is found under its display name. The fallback is evaluated in
    // either case, so each roster entry needs a "displayName" string, even one that has a singer.
    for (const auto& c : roster["characters"])
        characterOfSinger[c.value("singer", c["displayName"].get<std::string>())] = c["name"].get<std::string>();
    const auto songs = readJson(std::filesystem::path(BALLAD_SOURCE_DIR) / "assets/SongData.json");
    std::set<std::string> singers, opponents;
    for (const auto& song : songs["listSong"]) {
        const std::string id = song["id"], singer = song["singer"];
        SCOPED_TRACE(id);
        // Stops before the lookup below, where operator[] would quietly add an empty character for
        // an unknown singer.
        ASSERT_TRUE(characterOfSinger.count(singer)) << singer << " has no character";
        const std::string own = characterOfSinger[singer];
        std::map<std::string, std::string> standing;  // stage object -> character
        const auto stage = readJson(assetsDir() / "maps" / (id + ".json"));
        for (const auto& o : stage["objects"])
            if (o.contains("character")) standing[o["name"]] = o["character"];
        EXPECT_EQ(standing["opPlayer"], "art/" + own + "/character");
        EXPECT_EQ(standing["myPlayer"], "art/hero/character");
        // The one who sings is not also the one bouncing beside them.
        EXPECT_NE(standing.count("companionPlayer") ? standing["companionPlayer"] : "", standing["opPlayer"]);
        for (const auto& [icon, who] : {std::pair{"myCharacterIcon", "myPlayer"}, std::pair{"opCharacterIcon", "opPlayer"}}) {
            // Goes from the stage object to its character.json and takes the portrait path from
            // there, so the icon in the catalogue must be that same path and not merely a similar
            // picture.
            const auto ch = readJson(assetsDir() / (standing[who] + ".json"));
            EXPECT_EQ(song.value(icon, std::string()), ch.value("portrait", std::string())) << icon;
            EXPECT_TRUE(assetExists(song.value(icon, std::string()))) << icon;
        }
        singers.insert(singer);
        opponents.insert(standing["opPlayer"]);
    }
    // Each opponent was matched to its singer above, so both sets grow together unless characters
    // are shared: five singers with four characters between them would give 4 against 5.
    EXPECT_EQ(opponents.size(), singers.size()) << "two singers share one character";
}

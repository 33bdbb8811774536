#include <gtest/gtest.h>

#include <set>

#include "engine/gfx/Image.h"
#include "tests/support/TestApp.h"
#include "tests/tools/art_support.h"

using namespace art_test;
using nlohmann::json;

// The store's pictures: seven balls, three cell looks, the panels and buttons, each drawn at its
// size; every picture has more than one colour and is not blank.
TEST(StoreArt, EveryIndexedPictureIsThereAtItsSizeAndDrawn) {
    json index = readJson(assetsDir() / "art/store/index.json");
    ASSERT_TRUE(index.is_object());
    EXPECT_EQ(index["ballCount"], 7);
    for (const char* name : {"ball_0", "ball_6", "cell_locked", "cell_unselected", "cell_selected", "panel_store",
                             "panel_result", "panel_revival", "panel_rate", "panel_nick", "panel_rank", "diamond",
                             "star_on", "star_off", "glow", "bar_track", "bar_fill", "field", "btnStore", "btnNickname"})
        EXPECT_TRUE(index.contains(name)) << name;
    for (const auto& [name, pic] : index.items()) {
        if (!pic.is_object()) continue;
        SCOPED_TRACE(name);
        auto img = engine::loadPng((assetsDir() / (pic["path"].get<std::string>() + ".png")).string());
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->width, pic["width"].get<int>());
        EXPECT_EQ(img->height, pic["height"].get<int>());
        size_t visible = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < img->rgba.size(); i += 4) {
            if (img->rgba[i + 3] < 16) continue;
            ++visible;
            if (colours.size() < 8) colours.insert(uint32_t(img->rgba[i]) << 16 | uint32_t(img->rgba[i + 1]) << 8 | img->rgba[i + 2]);
        }
        EXPECT_GT(visible, img->rgba.size() / 4 / 20);
        EXPECT_GE(colours.size(), 2u);
    }
}

// The menu melody: groups of notes with a MIDI key and a length each, enough for a walk.
TEST(MenuMelody, GroupsOfPlayableNotes) {
    json doc = readJson(assetsDir() / "bg_music_data.json");
    ASSERT_TRUE(doc.is_object());
    const json& groups = doc["notes"];
    ASSERT_TRUE(groups.is_array());
    EXPECT_GE(groups.size(), 16u);
    EXPECT_LE(groups.size(), 48u);
    std::set<int> keys;
    for (const json& g : groups) {
        ASSERT_TRUE(g.is_array());
        ASSERT_FALSE(g.empty());
        for (const json& n : g) {
            const int key = n["note_id"].get<int>();
            EXPECT_GE(key, 36);
            EXPECT_LE(key, 96);
            EXPECT_GT(n["length"].get<double>(), 0);
            keys.insert(key);
        }
    }
    EXPECT_GE(keys.size(), 3u) << "a tune, not one note repeated";
}

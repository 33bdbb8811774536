#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/gfx/Image.h"
#include "tests/support/TestApp.h"
#include "tests/tools/art_support.h"

using namespace art_test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json roundIndex() { return readJson(assetsDir() / "art/round/index.json"); }

int runRoundArt(const fs::path& art, const fs::path& out) {
    std::string cmd = "'" + (assetgen_test::buildDir() / "assetgen").string() + "' roundart --art '" + art.string() +
                      "' --out '" + out.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

}  // namespace

TEST(RoundArt, EveryIndexedPictureIsThereAtItsSizeAndDrawn) {
    json index = roundIndex();
    ASSERT_TRUE(index.is_object());
    ASSERT_GE(index["pictures"].size(), 70u);
    for (const auto& [name, pic] : index["pictures"].items()) {
        SCOPED_TRACE(name);
        auto img = engine::loadPng((assetsDir() / (pic["path"].get<std::string>() + ".png")).string());
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->width, pic["width"].get<int>());
        EXPECT_EQ(img->height, pic["height"].get<int>());
        // Not blank: a fair share of visible pixels, and not one flat colour (the white spark,
        // tinted at run time, varies in alpha only).
        size_t visible = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < img->rgba.size(); i += 4) {
            if (img->rgba[i + 3] < 16) continue;
            ++visible;
            if (colours.size() < 8)
                colours.insert(uint32_t(img->rgba[i]) << 24 | uint32_t(img->rgba[i + 1]) << 16 |
                               uint32_t(img->rgba[i + 2]) << 8 | img->rgba[i + 3]);
        }
        EXPECT_GT(visible, img->rgba.size() / 4 / 20);
        EXPECT_GE(colours.size(), 2u);
    }
}

TEST(RoundArt, ListsNameIndexedPicturesInTheRoundsOrder) {
    json index = roundIndex();
    std::set<std::string> paths;
    for (const auto& [name, pic] : index["pictures"].items()) paths.insert(pic["path"].get<std::string>());
    const json& lists = index["lists"];
    for (const char* side : {"iconSpriteList", "lineSpriteList", "lineEndSpriteList"})
        for (const std::string suffix : {"", "Opponent"}) {
            SCOPED_TRACE(side + suffix);
            ASSERT_EQ(lists[side + suffix].size(), 4u);
            for (const auto& p : lists[side + suffix]) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
        }
    // Press frames end on the lane's rest picture, so a stopped animation rests.
    ASSERT_EQ(lists["tapFrames"].size(), 4u);
    for (int lane = 0; lane < 4; ++lane) {
        const json& frames = lists["tapFrames"][lane];
        ASSERT_GE(frames.size(), 2u);
        for (const auto& p : frames) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
        EXPECT_EQ(frames.back(), lists["tapIdle"][lane]);
    }
    // Element k shows at count-down step k + 1: the first shown (step 4) is "3", the last "go".
    const json& count = lists["listCountDown"];
    ASSERT_EQ(count.size(), 4u);
    EXPECT_EQ(count[3], "art/round/countdown/3");
    EXPECT_EQ(count[0], "art/round/countdown/go");
    for (const auto& p : count) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
    ASSERT_FALSE(lists["tutorialSprites"].empty());
    EXPECT_EQ(lists["tutorialSprites"].size(), index["tutorialDescriptions"].size());
    for (const auto& p : lists["tutorialSprites"]) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;

    EXPECT_EQ(index["pictures"]["title/logo"]["label"], "Ballad Lane");
    EXPECT_EQ(index["pictures"]["title/playButton"]["label"], "Chơi ngay");
    // A revival starts the song again from its beginning, and the panel says so.
    const std::string revival = index["pictures"]["panel/replay"]["label"].get<std::string>();
    EXPECT_NE(revival.find("hát lại từ đầu"), std::string::npos) << revival;
    EXPECT_EQ(revival.find("hát tiếp"), std::string::npos) << revival;
    for (const char* n : {"title/boot", "title/loadBarBack", "title/loadBarFill", "panel/pause", "panel/replay",
                          "panel/gameOver", "fx/spark", "tap/line"})
        EXPECT_TRUE(index["pictures"].contains(n)) << n;
    EXPECT_LE(index["loadingBar"]["maxFillWidth"].get<double>(), index["pictures"]["title/loadBarFill"]["width"].get<double>());
}

TEST(RoundArt, LanesAndSidesLookDifferentAndColoursAreFour) {
    json index = roundIndex();
    std::set<std::string> icons;
    for (int lane = 0; lane < 8; ++lane)
        icons.insert(readFile(assetsDir() / (index["pictures"]["box/icon_" + std::to_string(lane)]["path"].get<std::string>() + ".png")));
    EXPECT_EQ(icons.size(), 8u);

    json colours = readJson(assetsDir() / (index["laneColors"].get<std::string>() + ".json"));
    for (const char* key : {"colorLane", "colorLaneOpponent"}) {
        ASSERT_EQ(colours[key].size(), 4u) << key;
        for (const auto& c : colours[key]) {
            ASSERT_EQ(c.size(), 4u);
            for (const auto& v : c) EXPECT_TRUE(v.get<double>() >= 0 && v.get<double>() <= 1);
        }
    }
}

TEST(RoundArt, ASecondRunWritesTheSameBytes) {
    testing_support::TempDir out;
    ASSERT_EQ(runRoundArt(fs::path(BALLAD_SOURCE_DIR) / "assets/art", out.path()), 0);
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), out.path());
        EXPECT_TRUE(readFile(e.path()) == readFile(assetsDir() / rel)) << rel << " differs from the build's copy";
    }
    EXPECT_EQ(files, roundIndex()["pictures"].size() + 2);  // the pictures, the index, the colours
}

TEST(RoundArt, AMissingDrawingFailsAndLeavesNoIndex) {
    testing_support::TempDir art, out;
    for (const char* d : {"round", "title"})
        fs::copy(fs::path(BALLAD_SOURCE_DIR) / "assets/art" / d, art.path() / d, fs::copy_options::recursive);
    fs::remove(art.path() / "round/box.svg");
    EXPECT_NE(runRoundArt(art.path(), out.path()), 0);
    EXPECT_FALSE(fs::exists(out.path() / "art/round/index.json"));
}

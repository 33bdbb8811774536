/*
 * Checks the drawn art of a round through its index, the JSON that names the pictures, their
 * labels and the ordered lists. Some tests read the build's finished assets and look at the index
 * or at the pixels themselves. Others run the assetgen program again into a temporary directory,
 * to prove that its output repeats and that a missing drawing makes it fail. The lists refer to
 * pictures by path, so the tests look paths up in the index instead of rebuilding them from names.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

#include "engine/gfx/Image.h"
#include "framework/Palette.h"
#include "tests/support/TestApp.h"
#include "tests/tools/art_support.h"

using namespace art_test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json roundIndex() { return readJson(assetsDir() / "art/round/index.json"); }

// Returns the raw std::system status, so callers only compare it with 0. The single quotes keep
// paths with spaces in one piece.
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
        expectDrawnPicture(pic);
    }
}

TEST(RoundArt, ListsNameIndexedPicturesInTheRoundsOrder) {
    json index = roundIndex();
    std::set<std::string> paths;
    // Gathers the paths, not the names, because the list entries below are paths. An entry absent
    // from this set would point at a picture the index does not describe.
    for (const auto& [name, pic] : index["pictures"].items()) paths.insert(pic["path"].get<std::string>());
    const json& lists = index["lists"];
    for (const char* side : {"iconSpriteList", "lineSpriteList", "lineEndSpriteList"})
        for (const std::string suffix : {"", "Opponent"}) {
            SCOPED_TRACE(side + suffix);
            // Fatal count of one entry per lane, for the player's list and for the "Opponent" one.
            ASSERT_EQ(lists[side + suffix].size(), 4u);
            for (const auto& p : lists[side + suffix]) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
        }
    // Press frames end on the lane's rest picture, so a stopped animation rests.
    ASSERT_EQ(lists["tapFrames"].size(), 4u);
    for (int lane = 0; lane < 4; ++lane) {
        const json& frames = lists["tapFrames"][lane];
        // At least two, so that something other than the closing rest picture is shown.
        ASSERT_GE(frames.size(), 2u);
        for (const auto& p : frames) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
        EXPECT_EQ(frames.back(), lists["tapIdle"][lane]);
    }
    // Element k shows at count-down step k + 1: the first shown (step 4) is "3", the last "go".
    const json& count = lists["listCountDown"];
    // Must hold before count[3] and count[0] are read, as indexing a const array past its end is
    // undefined.
    ASSERT_EQ(count.size(), 4u);
    EXPECT_EQ(count[3], "art/round/countdown/3");
    EXPECT_EQ(count[0], "art/round/countdown/go");
    for (const auto& p : count) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;
    ASSERT_FALSE(lists["tutorialSprites"].empty());
    // The two lists must be equally long for each tutorial picture to have its description.
    EXPECT_EQ(lists["tutorialSprites"].size(), index["tutorialDescriptions"].size());
    for (const auto& p : lists["tutorialSprites"]) EXPECT_TRUE(paths.count(p.get<std::string>())) << p;

    EXPECT_EQ(index["pictures"]["title/logo"]["label"], "Ballad Lane");
    EXPECT_EQ(index["pictures"]["title/playButton"]["label"], "Chơi ngay");
    // A revival starts the song again from its beginning, and the panel says so (in its own
    // words: the button under it already reads "Hát lại từ đầu").
    const std::string revival = index["pictures"]["panel/replay"]["label"].get<std::string>();
    // find() compares UTF-8 bytes, so letters, accents and case must all match this text exactly.
    EXPECT_NE(revival.find("bắt đầu lại"), std::string::npos) << revival;
    EXPECT_EQ(revival.find("hát lại từ đầu"), std::string::npos) << revival;
    EXPECT_EQ(revival.find("hát tiếp"), std::string::npos) << revival;
    for (const char* n : {"title/boot", "title/loadBarBack", "title/loadBarFill", "panel/pause", "panel/replay",
                          "panel/gameOver", "fx/spark", "tap/line"})
        EXPECT_TRUE(index["pictures"].contains(n)) << n;
    // The fill may grow to the full width of its picture but not beyond it.
    EXPECT_LE(index["loadingBar"]["maxFillWidth"].get<double>(), index["pictures"]["title/loadBarFill"]["width"].get<double>());
}

TEST(RoundArt, LanesAndSidesLookDifferentAndColoursAreFour) {
    json index = roundIndex();
    // Holds whole file contents, so two identical pictures collapse into one entry and the size
    // drops below 8.
    std::set<std::string> icons;
    for (int lane = 0; lane < 8; ++lane)
        icons.insert(readFile(assetsDir() / (index["pictures"]["box/icon_" + std::to_string(lane)]["path"].get<std::string>() + ".png")));
    EXPECT_EQ(icons.size(), 8u);

    json colours = readJson(assetsDir() / (index["laneColors"].get<std::string>() + ".json"));
    for (const char* key : {"colorLane", "colorLaneOpponent"}) {
        ASSERT_EQ(colours[key].size(), 4u) << key;
        for (const auto& c : colours[key]) {
            ASSERT_EQ(c.size(), 4u);
            // Four components per colour, stored as fractions from 0 to 1 and not as 0 to 255.
            for (const auto& v : c) EXPECT_TRUE(v.get<double>() >= 0 && v.get<double>() <= 1);
        }
    }
}

TEST(RoundArt, ASecondRunWritesTheSameBytes) {
    testing_support::TempDir out;
    // Draws from the source tree into a fresh directory, so the build's own copy stays untouched
    // and serves as the reference.
    ASSERT_EQ(runRoundArt(fs::path(BALLAD_SOURCE_DIR) / "assets/art", out.path()), 0);
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), out.path());
        EXPECT_TRUE(readFile(e.path()) == readFile(assetsDir() / rel)) << rel << " differs from the build's copy";
    }
    // The loop above only sees files that were written, so this total catches missing or extra
    // ones: 70 pictures must give 72 files. It also fails if the run wrote nothing.
    EXPECT_EQ(files, roundIndex()["pictures"].size() + 2);  // the pictures, the index, the colours
}

TEST(RoundArt, AMissingDrawingFailsAndLeavesNoIndex) {
    testing_support::TempDir art, out;
    // Works on a copy of the drawings, because the next step deletes one and must not touch the
    // source tree.
    for (const char* d : {"round", "title"})
        fs::copy(fs::path(BALLAD_SOURCE_DIR) / "assets/art" / d, art.path() / d, fs::copy_options::recursive);
    fs::remove(art.path() / "round/box.svg");
    EXPECT_NE(runRoundArt(art.path(), out.path()), 0);
    // Only the index is required to be absent; the test does not say whether pictures drawn before
    // the failure remain.
    EXPECT_FALSE(fs::exists(out.path() / "art/round/index.json"));
}

// The opponent's boxes share the lanes but must not look like something to tap: a hollow ring
// (much less ink than the player's solid box) in muted colours, and no arrow.
TEST(RoundArt, OpponentBoxesLookHollowBesideThePlayersSolidOnes) {
    json index = roundIndex();
    // Average opacity of a lane's box, from 0 to 1: four pixels of which three are opaque give
    // 0.75. A picture that fails to load is reported and counts as 0, since a lambda that returns
    // a value cannot use ASSERT.
    auto coverage = [&](int lane) {
        auto picture = engine::loadPng(
            (assetsDir() / (index["pictures"]["box/icon_" + std::to_string(lane)]["path"].get<std::string>() + ".png")).string());
        EXPECT_TRUE(picture.has_value());
        if (!picture) return 0.0;
        double ink = 0;
        // Starts at 3 and steps by 4 to visit only the alpha byte of each RGBA pixel.
        for (size_t i = 3; i < picture->rgba.size(); i += 4) ink += picture->rgba[i] / 255.0;
        return ink / (picture->rgba.size() / 4);
    };
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        // The opponent's icon for a lane is numbered four higher. If the player's box covers 0.8
        // of its picture, the opponent's must stay below 0.6.
        double player = coverage(lane), opponent = coverage(lane + 4);
        EXPECT_GT(player, 0.5);
        EXPECT_LT(opponent, 0.75 * player);
    }
}

// The title's subtitle sits inside its ribbon: every pixel of its lettering has ribbon (or the
// ribbon's outline) above and below it in its column.
TEST(RoundArt, TheTitleSubtitleSitsInsideItsRibbon) {
    auto logo = engine::loadPng((assetsDir() / "art/title/logo.png").string());
    ASSERT_TRUE(logo.has_value());
    // Does no bounds check, so callers must keep x and y inside the picture.
    auto at = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * logo->width + x) * 4;
        return std::array<int, 4>{logo->rgba[i], logo->rgba[i + 1], logo->rgba[i + 2], logo->rgba[i + 3]};
    };
    // Matches each channel separately within tol. Pixels with alpha of 200 or less never match,
    // whatever colour is stored in them.
    auto near = [](const std::array<int, 4>& p, int r, int g, int b, int tol) {
        return p[3] > 200 && std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
    };
    const palette::Rgb ink = palette::rgb(palette::kRibbonInk), ribbon = palette::rgb(palette::kRibbon),
                       outline = palette::rgb(palette::kInk);
    auto ribbonAt = [&](int x, int y) {
        return near(at(x, y), ribbon.r, ribbon.g, ribbon.b, 30) || near(at(x, y), outline.r, outline.g, outline.b, 30);
    };
    // Limits how far to look for the ribbon, so a distant patch of the same colour does not count:
    // a logo 400 pixels high searches 50 pixels each way.
    const int reach = logo->height / 8;
    int lettering = 0, outside = 0;
    // Below the wordmark: the subtitle's lines only.
    for (int y = logo->height * 62 / 100; y < logo->height; ++y)
        for (int x = 0; x < logo->width; ++x) {
            if (!near(at(x, y), ink.r, ink.g, ink.b, 12)) continue;
            ++lettering;
            bool above = false, below = false;
            // The bounds tests come before ribbonAt so that at() is not called outside the
            // picture. Lettering with no ribbon before the edge keeps its flag false and counts as
            // outside.
            for (int d = 1; d <= reach; ++d) {
                above = above || (y - d >= 0 && ribbonAt(x, y - d));
                below = below || (y + d < logo->height && ribbonAt(x, y + d));
            }
            outside += !(above && below);
        }
    // Without this a logo with no lettering would pass the next check as 0 out of 0.
    EXPECT_GT(lettering, 100) << "the subtitle is drawn";
    // Tolerates 2 percent of stray pixels: with 5000 lettering pixels, up to 100 may lie outside.
    EXPECT_LE(outside, lettering / 50) << outside << " of " << lettering << " lettering pixels stick out of the ribbon";
}

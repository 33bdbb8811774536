/*
 * Checks how command-line arguments become settings and what those settings do in a real run. The
 * first tests call the parser alone, which returns either the settings or nothing plus a reason.
 * The later ones start the whole program without a window on a temporary data folder, and judge it
 * by its exit code, its error text, the files it leaves and the pixels of a screenshot.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/gfx/Image.h"
#include "tests/support/TestApp.h"

TEST(CommandLine, DefaultsAndEveryFlag) {
    std::string error;
    auto none = CommandLine::parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->headless);
    EXPECT_EQ(none->scene, "Boot");
    EXPECT_EQ(none->seed, 1u);

    // The seed is joined to its flag by an equals sign and the other values follow theirs as
    // separate words; both forms must work.
    auto all = CommandLine::parse({"--headless", "--data-dir", "/tmp/d", "--seconds", "2.5", "--seed=42", "--scene",
                                   "Main", "--remote-config", "rc.json"},
                                  error);
    ASSERT_TRUE(all) << error;
    EXPECT_TRUE(all->headless);
    EXPECT_EQ(all->dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(all->seconds, 2.5);
    EXPECT_EQ(all->seed, 42u);
    EXPECT_EQ(all->scene, "Main");
    EXPECT_EQ(all->remoteConfigFile, "rc.json");

    EXPECT_EQ(none->road, "free");
    auto story = CommandLine::parse({"--autoplay", "--road", "story"}, error);
    ASSERT_TRUE(story) << error;
    EXPECT_EQ(story->road, "story");

    EXPECT_FALSE(none->safeArea);
    auto edges = CommandLine::parse({"--safe-area", "0,120,8,80"}, error);
    ASSERT_TRUE(edges) << error;
    ASSERT_TRUE(edges->safeArea);
    // The numbers keep their written order: the first and third are the sides, the second is the
    // top and the fourth the bottom.
    EXPECT_EQ(*edges->safeArea, (std::array<int, 4>{0, 120, 8, 80}));
}

TEST(CommandLine, BadInputIsRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Seconds must be a finite number above 0 and no more than 3600, written with a point and with
    // nothing after it. A seed must be a whole number that fits its type. Safe-area edges have to
    // leave some screen over: 540 + 540 takes up the full width of 1080, and 1000 + 920 the full
    // height of 1920.
    const Case cases[] = {
        {{"--window"}, "unknown flag"},
        {{"headless"}, "unknown flag"},
        {{"--seconds"}, "missing value"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "2s"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "2,5"}, "--seconds"},
        {{"--seconds", "3600.5"}, "at most 3600"},
        {{"--seconds", "604800"}, "at most 3600"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--data-dir", ""}, "non-empty"},
        {{"--scene"}, "missing value"},
        {{"--headless=yes"}, "takes no value"},
        {{"--road", "home"}, "--road needs free or story"},
        {{"--road"}, "missing value"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},           // four edges
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
        {{"--safe-area", "0,-10,0,0"}, "--safe-area"},        // no negative edge
        {{"--safe-area", "0,1.5,0,0"}, "--safe-area"},        // whole pixels
        {{"--safe-area", "540,0,540,0"}, "--safe-area"},      // nothing left across
        {{"--safe-area", "0,1000,0,920"}, "--safe-area"},     // nothing left down
        {{"--safe-area", "0, 10,0,0"}, "--safe-area"},
    };
    for (auto& c : cases) {
        // Some cases have a single argument, so the second is read only when it is there.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(GameRunner, ExitCodesAndTheHeadlessRunLeavesThePrefsStore) {
    testing_support::TempDir dir;
    std::string data = dir.str() + "/data";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--nope"}, 2, "usage: ballad"},
        {{"--headless", "--data-dir", data, "--scene", "Nowhere"}, 2, "unknown scene"},
        {{"--headless", "--data-dir", data, "--seconds", "2"}, 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::ostringstream out, err;
        EXPECT_EQ(runGame(c.args, out, err), c.code);
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
    // A run without a window still writes real files: the preferences and the log must be on disk
    // afterwards.
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(data + "/logs/ballad.log"));
}

// The flag reaches the screen the scenes fit to: the title's top edge stays clear.
TEST(GameRunner, TheSafeAreaFlagKeepsTheTitlesTopEdgeClear) {
    testing_support::TempDir dir;
    // Counts the different colours in the top rows of a screenshot. A count of 1 means one flat
    // fill with nothing drawn on it.
    auto topColours = [&](const std::vector<std::string>& extra) {
        // The number of extra arguments goes into the file name, so the two calls write shot0.png
        // and shot2.png. Two calls with equally many extras would share one file.
        const std::string shot = dir.str() + "/shot" + std::to_string(extra.size()) + ".png";
        std::vector<std::string> args = {"--headless", "--data-dir", dir.str() + "/data", "--scene", "Main",
                                         "--seconds", "1", "--screenshot", shot};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(runGame(args, out, err), 0) << err.str();
        auto img = engine::loadPng(shot);
        // ASSERT_TRUE cannot be used in a lambda that returns a value, so a picture that fails to
        // load is noted here and the loop below is skipped by its own check.
        EXPECT_TRUE(img);
        std::set<uint32_t> seen;
        // 200 screen pixels are the shot's top 100 rows; the row at the edge may share the content.
        for (int y = 0; img && y < 99; ++y)
            for (int x = 0; x < img->width; ++x) {
                // Four bytes per pixel, row after row. The three colour bytes are packed into one
                // number and the fourth is ignored.
                const uint8_t* p = &img->rgba[(static_cast<size_t>(y) * img->width + x) * 4];
                seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            }
        return seen.size();
    };
    // The control run: without the flag there is something to see at the top, so the single colour
    // in the next check comes from the safe area and not from an empty picture.
    EXPECT_GT(topColours({}), 1u) << "the title's sky reaches the top";
    EXPECT_EQ(topColours({"--safe-area", "0,200,0,0"}), 1u) << "nothing drawn above the safe area";
}

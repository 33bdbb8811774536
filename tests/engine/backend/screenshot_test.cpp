/*
 * Checks the screenshot route from command-line flags to a PNG on disk, and the fall back to
 * headless running when no display is there. The flag tests call the parser alone; the others run
 * the whole game in-process through runGame, with a temporary data folder and string streams for
 * its messages, then judge the exit code, the text and the files left behind. Pictures are loaded
 * back and sampled at fixed pixels, so those checks depend on the test card's layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/gfx/Image.h"
#include "tests/support/TestApp.h"

namespace {

// Hides every display for one test and puts the environment back afterwards.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // An unset variable is stored as nullopt, apart from one set to an empty string, so
            // the destructor does not bring it back as empty.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        // saved_ holds one entry per name in the order of kNames, so the same index serves both.
        for (size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST(CommandLineFlags, ScreenshotSceneAndSecondsAreRead) {
    std::string error;
    auto none = CommandLine::parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->screenshotFile.empty());
    // secondsGiven tells an explicit --seconds from the default, which the value alone could not.
    EXPECT_FALSE(none->secondsGiven);

    // Both spellings are covered: the value as the next argument and the value after an equals
    // sign.
    auto cl = CommandLine::parse({"--screenshot", "out/shot.png", "--seconds=1.5", "--scene", "TestCard"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->screenshotFile, "out/shot.png");
    EXPECT_TRUE(cl->secondsGiven);
    EXPECT_DOUBLE_EQ(cl->seconds, 1.5);
    EXPECT_EQ(cl->scene, "TestCard");
}

TEST(CommandLineFlags, BadValuesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--screenshot"}, "missing value"},
        {{"--screenshot", ""}, "non-empty"},
        {{"--screenshot="}, "non-empty"},
        {{"--scene="}, "non-empty"},
        {{"--seconds", "3", "--window"}, "unknown flag"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(HeadlessScreenshot, WritesA540x960PictureOfTheScene) {
    testing_support::TempDir dir;
    std::string shot = dir.str() + "/shots/card.png";
    std::ostringstream out, err;
    // The shots folder does not exist yet, so the run has to create it before writing the picture.
    ASSERT_EQ(runGame({"--data-dir", dir.str() + "/data", "--scene", "TestCard", "--seconds", "0.5", "--screenshot", shot},
                      out, err),
              0)
        << err.str();
    auto image = engine::loadPng(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // The bars at the top differ from each other and from the black label band below.
    engine::Color left = image->pixel(20, 100), right = image->pixel(520, 100), band = image->pixel(5, 950);
    EXPECT_NE(left, right);
    EXPECT_NE(left, band);
}

TEST(HeadlessScreenshot, TheTestCardShowsTheDataFoldersTestPicture) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    engine::Image red;
    red.width = red.height = 4;
    for (int i = 0; i < 16; ++i) red.rgba.insert(red.rgba.end(), {230, 20, 20, 255});
    ASSERT_TRUE(engine::savePng(red, (dir.path() / "data" / "test.png").string()));
    std::string shot = dir.str() + "/card.png";
    std::ostringstream out, err;
    ASSERT_EQ(runGame({"--data-dir", dir.str() + "/data", "--scene", "TestCard", "--seconds", "0.5", "--screenshot", shot},
                      out, err),
              0)
        << err.str();
    auto image = engine::loadPng(shot);
    ASSERT_TRUE(image);
    const engine::Color corner = image->pixel(467, 880), band = image->pixel(5, 950);
    // Colours read back as fractions: 230/255 is about 0.90 and 20/255 about 0.08, so the limits
    // leave room for small drawing differences.
    EXPECT_GT(corner.r, 0.8f);
    EXPECT_LT(corner.g, 0.2f);
    EXPECT_NE(band, corner);  // only its corner
}

TEST(HeadlessScreenshot, AnUnwritablePathFailsTheRun) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "taken");
    std::ostringstream out, err;
    // The name is an existing folder, so no file can be written there.
    EXPECT_EQ(runGame({"--data-dir", dir.str() + "/data", "--seconds", "0.1", "--screenshot", dir.str() + "/taken"}, out,
                      err),
              1);
    EXPECT_NE(err.str().find("screenshot"), std::string::npos) << err.str();
}

TEST(WindowBackend, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    // Declared first, so it is destroyed last and the environment comes back only after the run
    // and the temporary folder are done.
    NoDisplay hidden;
    EXPECT_FALSE(engine::SdlBackend::displayAnnounced());
    testing_support::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(runGame({"--data-dir", dir.str() + "/data", "--seconds", "0.2"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("running headless"), std::string::npos) << out.str();
    // The preferences file shows that the game really started on the data folder and did not stop
    // at the message.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "prefs.sqlite"));
}

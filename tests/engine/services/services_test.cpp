/*
 * Checks the wiring of the services: the test fixture must install a full set on a temporary
 * folder, and installServices must place file-backed ones in the configured data folder. Services
 * are reached through the App or their current() accessors, so a test sees the same instances the
 * game would. The last test runs two Apps in turn on one folder to show that saved values persist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Platform.h"
#include "tests/support/GameTest.h"

using namespace engine;

TEST_F(GameTest, FixtureInstallsEveryServiceOnATempFolder) {
    ASSERT_NE(app().service<Paths>(), nullptr);
    // rfind with position 0 can match only at the start, so this tests that the data folder lies
    // under the fixture's temporary one.
    EXPECT_EQ(app().service<Paths>()->dataDir().rfind(dataDir().str(), 0), 0u);
    EXPECT_NE(app().service<Resources>(), nullptr);
    EXPECT_NE(app().service<Http>(), nullptr);
    EXPECT_TRUE(Platform::current().headless);
    EXPECT_EQ(&Analytics::current(), &analytics());
    EXPECT_EQ(&DebugConsole::current(), &console());
    EXPECT_TRUE(Prefs::current().file().empty());  // memory store
    EXPECT_FALSE(std::filesystem::exists(dataDir().path() / "data" / "prefs.sqlite"));
}

TEST_F(GameTest, StepsDriveFramesInputAndServices) {
    step(3);
    EXPECT_EQ(app().time().frameCount, 3u);
    runFor(1.0);
    // One second at 60 frames per second adds 60 frames to the 3 already run.
    EXPECT_EQ(app().time().frameCount, 63u);

    int hits = 0;
    console().registerCommand("kc", "no death", [&](const std::vector<std::string>&) { ++hits; });
    EXPECT_TRUE(console().run("kc"));
    EXPECT_EQ(hits, 1);

    // The touch is handed in between frames and is looked up after the step that processes it.
    input().touch(0, TouchPhase::Began, 10, 20);
    step();
    ASSERT_EQ(Touches::current().touchCount(), 1);

    Analytics::current().designEvent("Ads:ShowAds:NotMain");
    ASSERT_EQ(analytics().events.size(), 1u);
    EXPECT_EQ(analytics().events[0].text, "Ads:ShowAds:NotMain");
}

TEST(InstallServices, FileBackedServicesLiveInTheDataFolder) {
    testing_support::TempDir dir;
    // Neither nested folder exists yet, so installing the services has to create the whole path.
    std::string data = dir.str() + "/nested/data";
    {
        App app;
        ServicesConfig cfg;
        cfg.dataDir = data;
        cfg.assetsDir = dir.str();
        cfg.logToFile = true;
        installServices(app, cfg);
        Prefs::current().setInt("number_time_play_game", 1);
        Analytics::current().designEvent("x");
        Log::info("written to the game's log");
        Log::setFile("");
    }
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(data + "/analytics.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(data + "/logs/ballad.log"));
    // The first App ended with the block above, which lets the second one open the same files
    // afresh.
    App again;
    ServicesConfig cfg;
    cfg.dataDir = data;
    cfg.assetsDir = dir.str();
    cfg.logToFile = false;
    installServices(again, cfg);
    // The fallback is 0, so reading 1 means the value came back from disk.
    EXPECT_EQ(Prefs::current().getInt("number_time_play_game", 0), 1);
}

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/services/Services.h"
#include "menus/HomeController.h"
#include "round/GameController.h"
#include "scenes/Scenes.h"
#include "scenes/round/GameScene.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "state/config/RemoteConfig.h"
#include "tests/support/TestApp.h"

namespace {

// One run of the whole game on a data folder that outlives it (the preferences on disk, the
// analytics reading its remote file), as the binary sets it up. The end of a run resets the
// configuration, as the end of the process would.
class GameProcess {
public:
    GameProcess(const std::string& dataDir, const std::string& remoteFile) {
        engine::ServicesConfig services;
        services.dataDir = dataDir;
        services.assetsDir = BALLAD_BUILD_DIR "/assets";
        services.remoteConfigFile = remoteFile;
        services.logToFile = false;
        app_ = std::make_unique<engine::App>();
        engine::installServices(*app_, services);
        backend_ = std::make_unique<engine::HeadlessBackend>(*app_);
        engine::installAudio(*app_, {});
        installGame(*app_);
        registerScenes(*app_);
    }
    ~GameProcess() {
        backend_.reset();
        app_.reset();
        GameConfig::restoreInitialValues();
    }
    engine::App& app() { return *app_; }
    engine::HeadlessBackend& backend() { return *backend_; }

    // The round of this scene once it has set itself up.
    GameController* roundStarted(double seconds) {
        const bool ok = backend_->runUntil(
            [] { return GameController::THIS && GameController::THIS->tTapArea && GameController::THIS->healthBar; },
            seconds);
        return ok ? GameController::THIS.get() : nullptr;
    }

private:
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
};

float expectedSpeed(const GameController& gc, float base) {
    const float offset = gc.musicController ? gc.musicController->levelData.speedOffset : 0.f;
    return (base + offset) * gc.currentSong().GetSpeedMultiple(LevelController::ins->gameDifficultMode);
}

// A remote file reaches the round of the first launch (boot, title, round) and, through the
// cache in the preferences, the round of a later launch that has no remote file.
TEST(RemoteConfigRun, RemoteValuesReachTheRoundAndTheNextLaunch) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string remote = (dir.path() / "remote.json").string();
    std::ofstream(remote) << R"({"MAXHEL":"40","DBSPEED":"9"})";
    GameConfig::restoreInitialValues();
    ASSERT_EQ(GameConfig::maxHealth, 30);
    ASSERT_EQ(GameConfig::defaultBoxSpeed, 8.f);

    {
        GameProcess run(data, remote);
        run.app().scenes().load("Boot");
        run.backend().step();
        ASSERT_TRUE(RemoteConfig::instance) << "the boot scene creates the remote configuration";
        ASSERT_TRUE(run.backend().runUntil([] { return engine::findObjectOfType<HomeController>() != nullptr; }, 10));
        EXPECT_TRUE(RemoteConfig::instance) << "kept across scene loads";
        EXPECT_TRUE(RemoteConfig::instance->remoteLoaded);
        EXPECT_EQ(engine::Prefs::current().getString("MAXHEL", ""), "40");
        EXPECT_EQ(engine::Prefs::current().getString("DBSPEED", ""), "9");

        engine::findObjectOfType<HomeController>()->EnterGame();  // the first launch goes into the round
        GameController* gc = run.roundStarted(20);
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->healthBar->health, 20) << "a round starts at half of the remote maximum";
        gc->healthBar->Increase(100);
        EXPECT_EQ(gc->healthBar->health, 40);
        EXPECT_FLOAT_EQ(gc->boxSpeed, expectedSpeed(*gc, 9.f));
    }
    ASSERT_EQ(GameConfig::maxHealth, 30);

    // The next launch has no remote file: the cached texts apply from its very first frame.
    {
        GameProcess run(data, (dir.path() / "none.json").string());
        std::string error;
        ASSERT_TRUE(prepareSongRound("co-ut_mua-bong-may", DifficultMode::normal, error)) << error;
        ASSERT_TRUE(RemoteConfig::instance);
        run.app().scenes().load("Game");
        GameController* gc = run.roundStarted(10);
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->healthBar->health, 20);
        EXPECT_FLOAT_EQ(gc->boxSpeed, expectedSpeed(*gc, 9.f));
        EXPECT_FALSE(RemoteConfig::instance->remoteLoaded) << "no service answered this time";
    }
}

// Values cached by an earlier run that lie far outside what the round can use (a health top that
// overflows the bar's arithmetic, a speed or a tap line that keeps the round from ever ending)
// are refused at the next start, logged, and the defaults play.
TEST(RemoteConfigRun, CachedValuesOutOfRangeKeepTheDefaults) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    {
        engine::Prefs cache(data + "/prefs.sqlite");
        cache.setString("MAXHEL", "2000000000");
        cache.setString("DBSPEED", "0.05");
        cache.setString("LINEPOSY", "-3.4e38");
        cache.setString("HINSAM", "40");  // in range: still applies
    }
    GameConfig::restoreInitialValues();
    engine::LogCapture log;
    GameProcess run(data, (dir.path() / "none.json").string());
    std::string error;
    ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::easy, error)) << error;
    run.app().scenes().load("Game");
    GameController* gc = run.roundStarted(10);
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(GameConfig::maxHealth, 30);
    EXPECT_EQ(gc->healthBar->health, 15);
    EXPECT_FLOAT_EQ(gc->boxSpeed, expectedSpeed(*gc, 8.f));
    EXPECT_EQ(GameConfig::linePositionY, -2.9f);
    EXPECT_GT(gc->tapLineY(), -4.f) << "the tap line stays on the screen";
    EXPECT_EQ(GameConfig::healthIncreaseAmount, 40);
    for (const char* key : {"MAXHEL", "DBSPEED", "LINEPOSY"})
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, std::string("remote ") + key + " = ")) << key;
}

// The finished round is in the store the moment the song ends: a game closed during the end
// animations (this run simply stops there) keeps the score.
TEST(SongEndRun, TheScoreIsStoredWhenTheSongEnds) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    {
        GameProcess run(data, (dir.path() / "none.json").string());
        std::string error;
        ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::easy, error)) << error;
        auto* bot = engine::GameObject::create("autoplay");
        engine::dontDestroyOnLoad(bot);
        bot->addComponent<Autoplay>();
        engine::LogCapture log;
        run.app().scenes().load("Game");
        ASSERT_TRUE(run.backend().runUntil([&] { return log.contains("Song end. Start bonus time"); }, 120));
        ASSERT_GT(GameController::THIS->score, 0);
    }
    engine::Prefs after(data + "/prefs.sqlite");
    EXPECT_GT(after.getInt("high_score_tutorial", 0), 0);
}

}  // namespace

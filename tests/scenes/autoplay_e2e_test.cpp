/*
 * Lets the bot play whole rounds on the generated assets and checks the report it leaves. The
 * fixture resets the configuration, then installs audio, the game and the scenes; a test adds the
 * bot, loads a scene and steps until a report appears. One test goes straight to a chosen song,
 * the other starts at "Boot" and lets the bot find its way.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSystem.h"
#include "round/GameController.h"
#include "scenes/Autoplay.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "state/GameConfig.h"
#include "tests/support/GameTest.h"

namespace {

class AutoplayEndToEnd : public GameTest {
protected:
    AutoplayEndToEnd() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        engine::installAudio(app(), {});
        installGame(app());
        registerScenes(app());
        registerGameScene(app());
    }
    // Steps until the bot reports a round, holding each frame while audio decodes on a worker.
    bool playUntilReport(Autoplay* bot, double maxSeconds) {
        return runUntil(
            [&] {
                // Decoding takes real time while frames advance simulated time, so without this
                // wait the round could run ahead of its music. With no loader there is nothing to
                // wait for.
                if (auto* loader = engine::AudioLoader::current())
                    while (loader->pending() > 0) std::this_thread::yield();
                return !bot->reports().empty();
            },
            maxSeconds);
    }
    Autoplay* addBot(bool menus) {
        auto* go = engine::GameObject::create("PlayTools");
        // The bot is created before the scene loads and must survive it, along with its reports.
        engine::dontDestroyOnLoad(go);
        Autoplay* bot = go->addComponent<Autoplay>();
        bot->playMenus = menus;
        return bot;
    }
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }
};

TEST_F(AutoplayEndToEnd, TutorialHardEndsWithEveryBoxPerfect) {
    std::string error;
    // Comes before the load, since it chooses the song and difficulty that "Game" will play.
    ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::hard, error)) << error;
    Autoplay* bot = addBot(false);
    app().scenes().load("Game");
    ASSERT_TRUE(playUntilReport(bot, 400));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "tutorial");
    EXPECT_EQ(r.difficulty, "hard");
    // Without this a round with no boxes would satisfy the two checks below.
    EXPECT_GT(r.boxes, 0);
    EXPECT_EQ(r.misses, 0);
    EXPECT_EQ(r.perfect, r.boxes);
    EXPECT_EQ(r.accuracy, "100");
}

TEST_F(AutoplayEndToEnd, FirstLaunchRoadFromBootThroughTitleAndDialogue) {
    // With playMenus on, the bot gets through the title and dialogue itself; no song is prepared,
    // so the tutorial must come from the first launch.
    Autoplay* bot = addBot(true);
    app().scenes().load("Boot");
    ASSERT_TRUE(playUntilReport(bot, 400));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "tutorial");
    EXPECT_EQ(r.misses, 0);
    EXPECT_EQ(r.perfect, r.boxes);
    EXPECT_GT(r.boxes, 0);
}

}  // namespace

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
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }
};

TEST_F(AutoplayEndToEnd, TutorialHardEndsWithEveryBoxPerfect) {
    std::string error;
    ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::hard, error)) << error;
    auto* go = engine::GameObject::create("PlayTools");
    engine::dontDestroyOnLoad(go);
    Autoplay* bot = go->addComponent<Autoplay>();
    app().scenes().load("Game");
    step(2);
    // Audio decodes on workers; the round waits for it.
    if (auto* loader = engine::AudioLoader::current())
        while (loader->pending() > 0) std::this_thread::yield();
    ASSERT_TRUE(runUntil([&] { return !bot->reports().empty(); }, 400));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "tutorial");
    EXPECT_EQ(r.difficulty, "hard");
    EXPECT_GT(r.boxes, 0);
    EXPECT_EQ(r.misses, 0);
    EXPECT_EQ(r.perfect, r.boxes);
    EXPECT_EQ(r.accuracy, "100");
}

}  // namespace

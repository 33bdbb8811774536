#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "round/GameController.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "scenes/Scenes.h"
#include "state/LevelController.h"
#include "state/config/RemoteConfig.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/support/GameTest.h"

namespace {

class BootScene : public GameTest {
protected:
    BootScene() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
};

TEST_F(BootScene, HoldsTheRunStateAndPlaysTheMenuTheme) {
    auto* device = dynamic_cast<engine::HeadlessAudioDevice*>(engine::installAudio(app(), {.capture = true}));
    ASSERT_NE(device, nullptr);
    installGame(app());
    registerScenes(app());
    app().scenes().load("Boot");
    runFor(1.0);

    ASSERT_TRUE(LevelController::ins);
    ASSERT_TRUE(RemoteConfig::instance) << "the boot scene creates the remote configuration";
    EXPECT_FALSE(LevelController::ins->songData->listSong.empty());

    // The theme decodes on a worker (each headless frame waits for it); then the mix carries it.
    ASSERT_NE(engine::AudioLoader::current(), nullptr);
    step(2);
    device->clearCapture();
    runFor(0.5);
    double energy = 0;
    for (float s : device->captured()) energy += std::fabs(s);
    EXPECT_GT(energy, 1.0);

    // A second load keeps the one level controller.
    LevelController* first = LevelController::ins.get();
    app().scenes().load("Boot");
    step(2);
    EXPECT_EQ(LevelController::ins.get(), first);
    EXPECT_EQ(app().world().findObjectsOfType<RemoteConfig>().size(), 1u);
}

}  // namespace

namespace {

// Every scene a run can open with (as --scene does) makes the run state itself: the title on a
// fresh data folder leads into a round that starts, and "Game" opened first plays its song.
class FirstScene : public RoundSceneTest {};

TEST_F(FirstScene, TitleOpenedFirstLeadsIntoARoundThatStarts) {
    app().scenes().load("Main");
    step(2);
    EXPECT_TRUE(LevelController::ins) << "the title makes the run state";
    EXPECT_TRUE(RemoteConfig::instance);
    ASSERT_TRUE(tap("PlayButton"));
    // The tutorial's conversation comes first: the player taps through it.
    ASSERT_TRUE(runUntil(
        [&] {
            tap(DialogBoxNames::kPanel);
            return GameController::THIS && GameController::THIS->isPlaying();
        },
        60))
        << "the first launch's round starts";
}

TEST_F(FirstScene, EveryOtherSceneOpenedFirstMakesTheRunState) {
    for (const char* scene : {"Game", "ModeSelect", "Home", "LevelSelect", "Stage"}) {
        SCOPED_TRACE(scene);
        app().scenes().load(scene);
        step(2);
        EXPECT_TRUE(LevelController::ins);
        EXPECT_TRUE(RemoteConfig::instance);
        if (LevelController::ins) engine::destroy(LevelController::ins->gameObject());
        if (RemoteConfig::instance) engine::destroy(RemoteConfig::instance->gameObject());
        step();
    }
}

}  // namespace

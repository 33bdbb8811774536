#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "scenes/Scenes.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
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
    ASSERT_TRUE(GameStatic::ins);
    EXPECT_FALSE(LevelController::ins->songData->listSong.empty());

    // The theme decodes on a worker; once it is in, a frame of the mix must carry it.
    auto* loader = engine::AudioLoader::current();
    ASSERT_NE(loader, nullptr);
    while (loader->pending() > 0) std::this_thread::yield();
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
}

}  // namespace

// The debug and framework pieces where the game places them: the state machine's sample and the
// pop button in "TestCard", the keyboard-posed singer in "Stage", the curtain's AnimationTool,
// count colours and sparks in "Game", the score number's clamp, the boot scene's network status,
// and the game state's scene references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/ui/controls/Button.h"
#include "framework/fsm/CustomFSMManager.h"
#include "framework/fsm/FSMMSampleController.h"
#include "framework/motion/MovingLoop.h"
#include "framework/motion/ShowAnimationTranform.h"
#include "framework/toast/ToastHolder.h"
#include "round/GameController.h"
#include "round/debug/AnimationTool.h"
#include "round/debug/TestCharacterController.h"
#include "round/hud/HealthBar.h"
#include "round/hud/colours/ColorConfig.h"
#include "round/hud/colours/GameColors.h"
#include "round/hud/effects/HoveringText.h"
#include "round/stage/Character.h"
#include "round/stage/MapData.h"
#include "scenes/TestCard.h"
#include "state/GameStatic.h"
#include "state/config/GameConfig.h"
#include "state/files/NetworkConnectionStatus.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/support/LoopbackBackend.h"

namespace {

using engine::GameObject;

// Tests here load real scenes by name and look up the live objects in them, so what they check is
// the wiring a scene gives its pieces, and not only each piece alone. Pointers taken from a scene
// should be fetched again once another scene is loaded.
class SceneTools : public RoundSceneTest {
protected:
    void SetUp() override {
        RoundSceneTest::SetUp();
        // The base set-up goes first because the scene is registered with the app; without this
        // call "TestCard" could not be counted on to load by name.
        registerTestCard(app());
    }
    void TearDown() override {
        // The switch is static and belongs to no single test object. One test turns it on, and
        // gtest runs TearDown even when an ASSERT ends that test early, so the next test starts
        // with probing off.
        NetworkConnectionStatus::setActive(false);
        RoundSceneTest::TearDown();
    }
    // Hands back the controller two frames after the load, when play may not have begun; tests
    // that need a running round wait for isPlaying() themselves. Failures here use EXPECT because
    // gtest's ASSERT macros return void and cannot sit in a function with a result, so callers
    // must check for null.
    GameController* startRound() {
        std::string error;
        EXPECT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
        app().scenes().load("Game");
        step(2);
        return GameController::THIS.get();
    }
};

TEST_F(SceneTools, TheTestCardsStateMachineLogsItsChangesAndItsButtonPopsTheSquare) {
    engine::LogCapture log;
    app().scenes().load("TestCard");
    step(3);
    auto* sample = engine::findObjectOfType<FSMMSampleController>();
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(sample->fsm, nullptr);
    EXPECT_EQ(sample->fsm->fsmName(), "FSMMSampleControllerFSM");
    EXPECT_EQ(sample->fsm->currentStateName(), "Start");
    // Entering the first state is logged as a change from that state to itself, so a count of 1
    // shows it was entered once and not again during the three frames.
    EXPECT_EQ(log.count("FSMMSampleControllerFSM: Start -> Start"), 1) << "its one change, at start";
    sample->fsm->StateMachineChange(FSMMSampleController::SampleState::Pause);
    EXPECT_TRUE(log.contains("FSMMSampleControllerFSM: Start -> Pause"));
    runFor(1.0);
    EXPECT_EQ(sample->fsm->currentStateName(), "Pause") << "nobody ticks it: it stays";

    GameObject* square = named("TestObject");
    ASSERT_NE(square, nullptr);
    named("BtnTestPop")->getComponent<engine::ui::Button>()->press();
    float biggest = 0;
    // 18 frames are 0.3 s at sixty a second, enough for a tenth up, a tenth down and some rest.
    // The peak is sampled once a frame and may fall between two samples, hence a bound of 2.5 and
    // not 3.
    for (int frame = 0; frame < 18; ++frame) {
        step();
        biggest = std::max(biggest, square->transform()->localScale().x);
    }
    EXPECT_GT(biggest, 2.5f) << "up to three times its size in a tenth of a second";
    EXPECT_NEAR(square->transform()->localScale().x, 1.f, 1e-3f) << "and back in another";
}

TEST_F(SceneTools, TheStageScenesKeysPoseTheFirstSinger) {
    app().scenes().load("Stage");
    step(3);
    auto* keys = engine::findObjectOfType<TestCharacterController>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->character);
    engine::Animator* animator = keys->character->animator.get();
    ASSERT_NE(animator, nullptr);
    struct Case {
        const char* mode;
        const char* arrow;
        bool sing, miss;
    };
    // The order matters: "2" must clear the sing flag that "1" set, and "0" must clear the miss
    // flag that "2" set. Each row presses another arrow.
    const Case cases[] = {
        {"1", "left", true, false},   // sing mode
        {"2", "down", false, true},   // miss mode
        {"0", "up", false, false},    // long notes: held until the arrow is let go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Gives the previous row's pose a second to end, so that the name kept in `before` is what
        // the singer shows at rest and not a pose still playing.
        runFor(1.0);
        const std::string before = animator->currentStateInfo().name;
        input().pressKey(c.mode);
        step();
        // The mode key is up again before the arrow goes down, so the arrow is the one key held
        // when the pose is read.
        input().releaseKey(c.mode);
        EXPECT_EQ(keys->isSingMode, c.sing);
        EXPECT_EQ(keys->isMissMode, c.miss);
        input().pressKey(c.arrow);
        step(3);
        EXPECT_NE(animator->currentStateInfo().name, before) << "the arrow posed the singer";
        // Needed most by the "0" row, whose pose lasts while the arrow is down; the frame after it
        // lets the release be seen.
        input().releaseKey(c.arrow);
        step();
    }
}

// The curtain's opening event reaches the stage's AnimationTool, which turns the camera to the
// player; sparks in the theme's colour fly as it opens.
TEST_F(SceneTools, TheOpeningCurtainsEventTurnsTheCameraAndItsSparksTakeTheThemeColour) {
    GameController* gc = startRound();
    ASSERT_NE(gc, nullptr);
    // The round fills its map some frames after the load, so the curtain is waited for before
    // front() is called on the list.
    ASSERT_TRUE(runUntil([&] { return gc->mapData && !gc->mapData->listStartAnimation.empty(); }, 10));
    GameObject* curtain = gc->mapData->listStartAnimation.front().get();
    ASSERT_NE(curtain->getComponent<AnimationTool>(), nullptr);
    GameObject* sparks = curtain->transform()->find("introSparks")->gameObject();
    auto* burst = sparks->getComponent<engine::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(sparks->getComponent<ColorConfig>(), nullptr);
    // Latched on each poll, since the burst could be over by the time the camera turns. It is
    // sampled before the focus is tested, so the last frame counts too.
    bool burstPlayed = false;
    ASSERT_TRUE(runUntil(
        [&] {
            burstPlayed = burstPlayed || burst->isPlaying();
            return gc->focusedCharacter.get() != nullptr;
        },
        10));
    EXPECT_EQ(gc->focusedCharacter.get(), gc->mapData->myPlayer.get()) << "event FocusCharacter 1: the player";
    EXPECT_TRUE(curtain->activeSelf()) << "while the curtain is still up";
    EXPECT_TRUE(burstPlayed);
    // Between the theme's colour and white, channel by channel.
    const engine::Color main = GameConfig::mainColor, c = burst->startColor;
    // A mix of colour and white cannot leave the span between them: a theme channel of 0.4 allows
    // 0.4 to 1. A channel above 1 is capped first, or its lower bound would pass the upper one.
    for (auto [got, from] : {std::pair{c.r, main.r}, {c.g, main.g}, {c.b, main.b}}) {
        EXPECT_GE(got, std::min(from, 1.f) - 1e-4f);
        EXPECT_LE(got, 1.f + 1e-4f);
    }
    // Plain white would pass each range above, so this is the check that tells a painted burst
    // from an unpainted one.
    EXPECT_NE(c, engine::Color::white()) << "painted by the colour config";
}

// A lost round's broken heart grows in from nothing.
TEST_F(SceneTools, TheLoseAnimationGrowsIn) {
    GameController* gc = startRound();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    ASSERT_FALSE(gc->mapData->listLoseAnimation.empty());
    GameObject* heart = gc->mapData->listLoseAnimation.front().get();
    ASSERT_NE(heart->getComponent<ShowAnimationTranform>(), nullptr);
    // Read before the loss, while the heart has its authored size; once the animation starts, the
    // scale is no longer a measure of "full".
    const float full = heart->transform()->localScale().x;
    gc->healthBar->Decrease(1000);
    ASSERT_TRUE(runUntil([&] { return heart->activeSelf(); }, 10));
    std::vector<float> scales;
    // The scale is stored before the step, so the first sample is from the frame the heart was
    // found active. The 30 samples span 29 steps, about 0.48 s at sixty a second, which leaves
    // room past the 0.4 s growth.
    for (int frame = 0; frame < 30 && heart->activeSelf(); ++frame) {
        scales.push_back(heart->transform()->localScale().x);
        step();
    }
    ASSERT_GE(scales.size(), 25u);
    EXPECT_LT(scales.front(), 0.2f * full);
    // Equal neighbours count as sorted, so the flat stretch at full size passes, while a bounce
    // beyond it and back would fail.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
    EXPECT_NEAR(scales.back(), full, 1e-3f) << "whole in 0.4 s";
}

// The note over the stage drifts about the middle of the screen, whatever the camera does.
TEST_F(SceneTools, TheStagesFloatingNoteDriftsAboutTheMiddle) {
    GameController* gc = startRound();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(runUntil([&] { return named("floatingNote") != nullptr; }, 10));
    GameObject* note = named("floatingNote");
    ASSERT_NE(note->getComponent<MovingLoop>(), nullptr);
    // Starting values far outside the stage, so the first frame replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        step();
        const float x = note->transform()->position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // Passing 0.8 on both sides proves real travel; without these two checks a note that never
    // moved would satisfy the limits below.
    EXPECT_LT(lo, -0.8f);
    EXPECT_GT(hi, 0.8f);
    // The stage's pan to a singer may carry it a little further within one frame.
    EXPECT_GE(lo, -1.2f - 0.05f);
    EXPECT_LE(hi, 1.2f + 0.05f);
}

TEST_F(SceneTools, TheRoundsCountColoursAndItsSceneReferences) {
    GameController* gc = startRound();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(GameColors::ins);
    struct Case {
        int count, slot;
    };
    // `slot` is an index into boxColors. Counts 1 and 5 take the slot one below them, 0 shares
    // slot 5 with 7, 69 and 70 lie on either side of a step, and from 100 to 5000 the last slot,
    // 13, holds.
    const Case cases[] = {{1, 0}, {5, 4}, {0, 5}, {7, 5}, {12, 6}, {69, 11}, {70, 12}, {100, 13}, {5000, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto colour = GameColors::ins->getBoxColor(c.count);
        ASSERT_TRUE(colour);
        EXPECT_EQ(*colour, GameColors::ins->boxColors[static_cast<size_t>(c.slot)]);
    }
    EXPECT_EQ(GameColors::ins->boxColors.size(), 14u) << "every slot of the count table has its colour";

    GameStatic* state = GameStatic::ins.get();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->boxScoreArea);
    EXPECT_EQ(state->boxScoreArea->gameObject()->name(), "BoxScoreArea");

    // A score number clamped to the screen stays inside its border, wherever its box goes.
    engine::Camera* cam = gc->mainCamera.get();
    ASSERT_NE(cam, nullptr);
    auto* box = GameObject::create("FarBox");
    box->transform()->setParent(state->boxScoreArea.get(), false);
    auto* hover = GameObject::create("ScoreNumber")->addComponent<HoveringText>();
    hover->clampToScreen = true;
    hover->setCamera(cam);
    hover->target = box->transform();
    // A negative x or y means that axis has no exact expected value and is held to the border
    // range alone.
    struct Where {
        engine::Vector3 world;
        float x, y;  // expected viewport point
    };
    const Where places[] = {
        {{-100, 0, 0}, 0.05f, -1},  // far left: held at the border (y as it falls)
        {{100, 100, 0}, 0.95f, 0.95f},
        {{0, -100, 0}, -1, 0.05f},
    };
    for (const Where& w : places) {
        // The box is placed in world space, while the number's own position is compared as a
        // viewport point, where 0 to 1 spans the screen. A box at x = -100 is far off to the left,
        // so the number must stop at 0.05.
        box->transform()->setPosition(w.world);
        step();
        const engine::Vector3 p = hover->transform()->position();
        if (w.x >= 0) {
            EXPECT_NEAR(p.x, w.x, 1e-4f);
        }
        if (w.y >= 0) {
            EXPECT_NEAR(p.y, w.y, 1e-4f);
        }
        EXPECT_GE(p.x, 0.05f - 1e-4f);
        EXPECT_LE(p.x, 0.95f + 1e-4f);
        EXPECT_GE(p.y, 0.05f - 1e-4f);
        EXPECT_LE(p.y, 0.95f + 1e-4f);
    }

    app().scenes().load("LevelSelect");
    step(3);
    // Looked up afresh, because `state` was taken in the round's scene and may not outlive the
    // load.
    ASSERT_NE(GameStatic::ins.get(), nullptr);
    ASSERT_NE(ToastHolder::Instance(), nullptr);
    EXPECT_EQ(GameStatic::ins->toastPool.get(), ToastHolder::Instance()->gameObject()) << "the scene's toast holder";
}

// Made by the boot scene, kept across scenes, silent until switched on; then online while the
// probed server answers and offline once it has failed three times in a row.
TEST_F(SceneTools, TheBootScenesNetworkStatusProbesOnlyOnceSwitchedOn) {
    LoopbackBackend server;
    app().scenes().load("Boot");
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "Main"; }, 20));
    NetworkConnectionStatus* status = NetworkConnectionStatus::ins;
    ASSERT_NE(status, nullptr) << "set when it started";
    EXPECT_EQ(status->gameObject()->name(), "NetworkConnectionStatus");
    EXPECT_NE(status->checkNetworkURL.find("/ads_master.json"), std::string::npos);

    // Pointed at the local server before the switch goes on, so the server's count covers the
    // probes from the first one.
    status->checkNetworkURL = server.base() + "/ads_master.json";
    runFor(12.0);
    EXPECT_EQ(server.count(), 0u) << "nothing switched it on";
    // Without a probe the status reads as connected, so a game that never switches it on is not
    // treated as offline.
    EXPECT_TRUE(status->isConnected);

    NetworkConnectionStatus::setActive(true);
    // Waiting for a second request shows that probing repeats and does not stop after one answer.
    ASSERT_TRUE(pumpUntil(app(), [&] { return server.count() >= 2; }));
    EXPECT_TRUE(status->isConnected) << "online with the server";
    EXPECT_EQ(status->numberError, 0);

    engine::LogCapture log;
    status->checkNetworkURL = "http://127.0.0.1:1/ads_master.json";  // nothing listens there
    ASSERT_TRUE(pumpUntil(app(), [&] { return !status->isConnected; }, 60));
    // The count was 0 while the server answered, so these failures all come from the dead address.
    // A status that gave up at the first failure would stop the wait with 1 here.
    EXPECT_GE(status->numberError, 3);
    EXPECT_TRUE(log.contains("CHECKED NETWORK ERROR :: PING URL http://127.0.0.1:1/ads_master.json"));
}

}  // namespace

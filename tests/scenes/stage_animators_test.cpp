#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "framework/AnimatorHandler.h"
#include "round/GameController.h"
#include "round/stage/Character.h"
#include "scenes/GameScene.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

class StageAnimators : public RoundSceneTest {};

// Every animator of the stage has its handler beside it. A singer whose idle pose has ended
// rests with its animator off between beats, and each beat wakes it; a sung note keeps it on
// until the pose has gone back to idle.
TEST_F(StageAnimators, IdleSingersRestSwitchedOffBetweenBeats) {
    app().scenes().load("Stage");
    runFor(1);
    auto animators = app().world().findObjectsOfType<engine::Animator>(true);
    ASSERT_FALSE(animators.empty());
    for (auto* a : animators) EXPECT_TRUE(a->getComponent<AnimatorHandler>()) << a->gameObject()->name();

    auto characters = app().world().findObjectsOfType<Character>();
    ASSERT_FALSE(characters.empty());
    engine::Animator* singer = characters.front()->getComponent<engine::Animator>();
    ASSERT_TRUE(singer);
    int off = 0, wakes = 0;
    bool was = singer->enabled();
    for (int frame = 0; frame < 240; ++frame) {
        step();
        const bool on = singer->enabled();
        if (!on) ++off;
        if (on && !was) ++wakes;
        was = on;
    }
    EXPECT_GT(off, 20) << "frames resting";
    EXPECT_GE(wakes, 3) << "woken by the beats of four seconds";

    // A sung note plays on a resting singer and stays on through its pose.
    ASSERT_TRUE(runUntil([&] { return !singer->enabled(); }, 2));
    characters.front()->Sing(1);
    step();
    EXPECT_TRUE(singer->enabled());
    EXPECT_TRUE(singer->currentStateInfo(0).isName("Sing1"));
}

// In a round played by the bot, the singers' animators are off for part of the time.
TEST_F(StageAnimators, ARoundsSingersRestToo) {
    std::string why;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, why)) << why;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    addBot(false);
    runFor(6);
    auto characters = app().world().findObjectsOfType<Character>();
    ASSERT_GE(characters.size(), 2u);
    int off = 0, frames = 0;
    for (int frame = 0; frame < 300; ++frame, ++frames) {
        step();
        for (auto* c : characters)
            if (auto* a = c->getComponent<engine::Animator>(); a && !a->enabled()) ++off;
    }
    EXPECT_GT(off, frames / 10);
}

}  // namespace

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "framework/motion/AnimatorHandler.h"
#include "round/GameController.h"
#include "round/chart/BPMTick.h"
#include "round/stage/Character.h"
#include "scenes/round/GameScene.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

class StageAnimators : public RoundSceneTest {
protected:
    // The state plays once and has reached its last frame: the only time its animator may rest.
    static bool ended(const engine::Animator& a) {
        const auto info = a.currentStateInfo(0);
        return !info.loop && info.normalizedTime >= 1.f;
    }
    // Animators on shown objects switched off while their state still plays (a frozen pose).
    int cutOff() {
        int n = 0;
        for (auto* a : app().world().findObjectsOfType<engine::Animator>())
            if (!a->enabled() && !ended(*a)) ++n;
        return n;
    }
};

// Every animator of the stage has its handler beside it. With the beat going, a singer's idle
// fills each beat: it is never switched off mid-pose, and its picture moves through the beat.
// Once the beat stops, the idle ends and the animator rests holding the last frame, until a
// sung note wakes it.
TEST_F(StageAnimators, IdleSingersPlayEachBeatAndRestOnlyOnceThePoseHasEnded) {
    app().scenes().load("Stage");
    runFor(1);
    auto animators = app().world().findObjectsOfType<engine::Animator>(true);
    ASSERT_FALSE(animators.empty());
    for (auto* a : animators) EXPECT_TRUE(a->getComponent<AnimatorHandler>()) << a->gameObject()->name();

    auto characters = app().world().findObjectsOfType<Character>();
    ASSERT_FALSE(characters.empty());
    engine::Animator* singer = characters.front()->getComponent<engine::Animator>();
    ASSERT_TRUE(singer);
    std::set<std::string> pictures;
    int frozen = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step();
        frozen += cutOff();
        pictures.insert(singer->currentSprite());
    }
    EXPECT_EQ(frozen, 0) << "animator frames switched off while their pose played";
    EXPECT_GE(pictures.size(), 4u) << "the idle moves through its frames";

    auto* beat = engine::findObjectOfType<BPMTick>();
    ASSERT_NE(beat, nullptr);
    beat->setEnabled(false);
    ASSERT_TRUE(runUntil([&] { return !singer->enabled(); }, 2)) << "the idle ends within a beat";
    EXPECT_TRUE(singer->currentStateInfo(0).isName("Idle"));
    EXPECT_TRUE(ended(*singer));
    auto* body = characters.front()->bodyRenderer.get();
    ASSERT_TRUE(body && body->sprite);
    const auto held = body->sprite;
    step(30);
    EXPECT_FALSE(singer->enabled());
    EXPECT_EQ(body->sprite, held) << "the last frame stays on show";

    characters.front()->Sing(1);
    step();
    EXPECT_TRUE(singer->enabled());
    EXPECT_TRUE(singer->currentStateInfo(0).isName("Sing1"));
}

// A round played by the bot never freezes a pose.
TEST_F(StageAnimators, ARoundNeverFreezesAPose) {
    std::string why;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, why)) << why;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    addBot(false);
    runFor(6);
    int frozen = 0;
    for (int frame = 0; frame < 300; ++frame) {
        step();
        frozen += cutOff();
    }
    EXPECT_EQ(frozen, 0) << "animator frames switched off while their pose played";
}

TEST_F(StageAnimators, TheLoseAnimationRestsAtItsLastFrame) {
    std::string why;
    ASSERT_TRUE(prepareSongRound("hoa-sen_canh-dong-lua", DifficultMode::normal, why)) << why;
    app().scenes().load("Game");
    engine::Animator* lose = nullptr;
    int frozen = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            engine::GameObject* go = app().world().find("lose");
            lose = go ? go->getComponent<engine::Animator>() : nullptr;
            frozen += cutOff();
            return lose && lose->enabled();
        },
        90))
        << "the round is lost without input";
    // Its clip plays to the end, then the animator rests with the last frame on show.
    ASSERT_TRUE(runUntil([&] { return !lose->enabled(); }, 5));
    EXPECT_TRUE(ended(*lose));
    const auto& clip = lose->controller()->animationClips().front();
    EXPECT_EQ(lose->currentSprite(), clip.frames.back());
    EXPECT_EQ(frozen, 0);
}

}  // namespace

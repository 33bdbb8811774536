/*
 * Tests the tween helpers by stepping an App with a fixed frame length and comparing transforms at
 * known moments. The helpers start tweens that advance as frames run, so nothing moves until the
 * App is stepped. Linear easing is set wherever a value in mid-flight is checked, which makes the
 * expected numbers simple fractions of the way.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenHelpers.h"

using namespace engine;

namespace {

struct HelpersTest : ::testing::Test {
    // A frame lasts 0.125 seconds, so a one-second tween takes 8 frames and the step is exact in
    // binary. app stands first so that it exists when the object is created.
    App app{AppConfig{0.125}};
    GameObject* go = GameObject::create("thing");
    Transform* tr = go->transform();
};

void expectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

}  // namespace

TEST_F(HelpersTest, MovesScalesAndRotations) {
    auto* parent = GameObject::create("parent");
    parent->transform()->setLocalPosition({100, 0, 0});
    tr->setParent(parent->transform(), false);

    // The target is in world space. With the parent at x = 100, the world x is 105 after 4 of 8
    // frames, and the local position ends at {10, 20, 0}.
    doMove(tr, {110, 20, 0}, 1)->setEase(Ease::Linear);
    doScale(tr, 3, 1)->setEase(Ease::Linear);
    app.runFrames(4);
    expectNear(tr->position(), {105, 10, 0}, "world move half way");
    expectNear(tr->localScale(), {2, 2, 2}, "scale half way");
    app.runFrames(4);
    expectNear(tr->localPosition(), {10, 20, 0}, "local end");

    // A spin of +360 about z, as a relative turn beyond a half turn.
    doLocalRotate(tr, {0, 0, 360}, 1, RotateMode::FastBeyond360)->setRelative().setEase(Ease::Linear);
    // Two of 8 frames turn 360 / 4 = 90 degrees, which a shortest-path rotation would not do, as
    // its start and end are the same.
    app.runFrames(2);
    EXPECT_NEAR(std::abs(tr->localEulerAngles().z), 90, 1e-2);
    app.runFrames(6);
    expectNear(tr->localEulerAngles(), {0, 0, 0}, "full turn");

    // The short way: 350 degrees is 10 back.
    tr->setLocalEulerAngles({0, 0, 0});
    doLocalRotate(tr, {0, 0, 350}, 1)->setEase(Ease::Linear);
    app.runFrames(4);
    // Half of the 10-degree turn back is -5; going the long way would have passed through 175.
    EXPECT_NEAR(tr->localEulerAngles().z, -5, 1e-2);

    doLocalMoveX(tr, 0, 1);
    doLocalMoveY(tr, 0, 1);
    // The rotation is only half done, so it counts with the two new moves. The earlier tweens have
    // finished and no longer belong to the target.
    EXPECT_EQ(doKill(tr), 3);
}

TEST_F(HelpersTest, PunchAndShakeEndWhereTheyStarted) {
    tr->setLocalPosition({1, 2, 3});
    tr->setLocalScale({1, 1, 1});
    auto punch = doPunchScale(tr, {0.5f, 0.5f, 0}, 1, 10, 1);
    auto shake = doShakePosition(tr, 1, {2, 2, 0}, 10, 90, true);
    float widest = 0;
    for (int i = 0; i < 8; ++i) {
        app.step();
        widest = std::max(widest, std::abs(tr->localPosition().x - 1));
        // The offset on x must stay within the strength of 2, with a little room for rounding.
        // Strength 0 on z leaves that axis exactly at 3.
        EXPECT_LE(std::abs(tr->localPosition().x - 1), 2.001f);
        EXPECT_FLOAT_EQ(tr->localPosition().z, 3);
    }
    // Guards against a shake that never moves, which would pass the limits above.
    EXPECT_GT(widest, 0.1f);
    EXPECT_FALSE(punch->isActive());
    EXPECT_FALSE(shake->isActive());
    expectNear(tr->localPosition(), {1, 2, 3}, "shake rest");
    expectNear(tr->localScale(), {1, 1, 1}, "punch rest");

    // The punch swings out first.
    ShakeTween probe(nullptr, nullptr, {ShakeTween::Kind::Punch, {1, 0, 0}, 10, 1, 0, false}, 1);
    // Samples the offset directly, without running frames: at 0.05 seconds it points along the
    // punch, and by 0.15 it has swung past rest to the other side.
    EXPECT_GT(probe.offsetAt(0.05f).x, 0);
    EXPECT_LT(probe.offsetAt(0.15f).x, 0);
}

TEST_F(HelpersTest, ShakesRepeatWithTheSameSeed) {
    auto run = [] {
        // Each run builds its own App with the same seed, so the random sequence starts over and
        // the recorded positions can be compared exactly.
        App app{AppConfig{0.125, 42}};
        auto* g = GameObject::create("g");
        doShakePosition(g->transform(), 1, {1, 1, 1});
        std::vector<float> xs;
        for (int i = 0; i < 6; ++i) {
            app.step();
            xs.push_back(g->transform()->localPosition().x);
        }
        return xs;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(HelpersTest, VirtualFloatAndDelayedCall) {
    std::vector<float> seen;
    tweenFloat(0, 1, 0.5f, [&](float x) { seen.push_back(x); })->setEase(Ease::Linear);
    int calls = 0;
    auto d = delayedCall(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // zero seconds still means the next frame
    app.runFrames(6);
    // Half a second is 4 frames, so x rises by 0.25 per frame. The last two of the 6 frames add no
    // further calls, and the start value 0 is not reported.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
    EXPECT_EQ(calls, 1);
    // Completing a call that has already fired must not fire it again.
    d->complete();
    EXPECT_EQ(calls, 1);
}

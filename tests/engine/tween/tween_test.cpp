/*
 * Drives single tweens with a fixed-step App and checks their values, callbacks and lifetime. The
 * fixture tweens one float linearly, so an expected value is the share of the duration that has
 * passed times the distance. Callbacks are counted to show how often they fire on completion, on a
 * kill and on the loss of a target. The handle outlives the tween, so several tests keep using it
 * after the end. The last test runs with no App at all.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/TweenHelpers.h"

using namespace engine;

namespace {

// An eighth of a second per frame keeps every time sum exact in float.
constexpr double kStep = 0.125;

struct TweenTest : ::testing::Test {
    App app{AppConfig{kStep}};
    float value = 0;
    ValueTweenPtr<float> make(float end, float duration) {
        auto t = tweenTo([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
        t->setEase(Ease::Linear);
        return t;
    }
};

// The callbacks hold the address of this object, so it must stay in place and outlive the last
// call the tween makes.
struct Counts {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
    void hook(Tween& t) {
        t.onStart([this] { ++start; })
            .onUpdate([this] { ++update; })
            .onStepComplete([this] { ++step; })
            .onComplete([this] { ++complete; })
            .onKill([this] { ++kill; });
    }
};

}  // namespace

// Twelve frames are stepped, but a 1 s tween gets just 8 updates. onKill also fires when a tween
// ends by itself, so its count is 1 without a kill call.
TEST_F(TweenTest, RunsOnTheFrameClockAndFiresEachCallbackOnce) {
    auto t = make(10, 1);
    Counts c;
    c.hook(*t);
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.complete, 0);
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 10);
    app.runFrames(4);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.update, 8);
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

// At 1.5 loops the incremental case stands at 10 + 5 = 15, since a loop starts where the one
// before ended, while Yoyo is on its way down at 5. An odd Yoyo count ends at the far value, an
// even one back at the start.
TEST_F(TweenTest, LoopEndValues) {
    struct Case {
        int loops;
        LoopType type;
        float mid;  // after 1.5 s of 1 s loops
        float end;
    };
    const Case cases[] = {
        {2, LoopType::Restart, 5, 10},
        {2, LoopType::Yoyo, 5, 0},
        {3, LoopType::Yoyo, 5, 10},
        {3, LoopType::Incremental, 15, 30},
    };
    for (const auto& k : cases) {
        value = 0;
        auto t = make(10, 1);
        int steps = 0;
        t->setLoops(k.loops, k.type).onStepComplete([&] { ++steps; });
        app.runFrames(12);
        EXPECT_FLOAT_EQ(value, k.mid) << k.loops << " loops, type " << int(k.type);
        app.runFrames(8 * k.loops);
        EXPECT_FLOAT_EQ(value, k.end) << k.loops << " loops, type " << int(k.type);
        EXPECT_EQ(steps, k.loops);
        EXPECT_FALSE(t->isActive());
    }
}

TEST_F(TweenTest, ZeroLengthShowsItsEndInsideTheCall) {
    auto* go = GameObject::create("popup");
    int done = 0;
    // The value is written during the call but completion waits for a later frame, which leaves
    // time to attach onComplete to the returned handle.
    doLocalMoveY(go->transform(), 2000, 0)->onComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2000);
    EXPECT_EQ(done, 0);
    app.step();
    app.step();
    EXPECT_EQ(done, 1);
    // Options given after the call still count.
    doLocalMoveY(go->transform(), 5, 0)->setRelative();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2005);
}

TEST_F(TweenTest, RelativeFromDelayAndCustomEase) {
    value = 10;
    make(5, 1)->setRelative();
    app.runFrames(8);
    EXPECT_FLOAT_EQ(value, 15);

    value = 3;
    // from() swaps the ends: the tween starts at 10 and runs to 3, the value it found.
    make(10, 1)->from();
    EXPECT_FLOAT_EQ(value, 10);  // the start is shown at once
    app.runFrames(8);
    EXPECT_FLOAT_EQ(value, 3);

    value = 0;
    // The delay uses up the first four frames. Four more bring the tween to half its time, where
    // this ease turns 0.5 into 0.25, so the value is 2.5.
    make(10, 1)->setDelay(0.5f).setEase([](float t) { return t * t; });
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 0);
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, KillByIdTargetAndAll) {
    auto* go = GameObject::create("owner");
    Transform* tr = go->transform();
    float a = 0, b = 0, c = 0, d = 0;
    int completes = 0;
    auto on = [&](float& v, float end) {
        auto t = tweenTo([&v] { return v; }, [&v](const float& x) { v = x; }, end, 1.f);
        t->setEase(Ease::Linear).onComplete([&] { ++completes; });
        return t;
    };
    on(a, 10)->setId("toast");
    on(b, 10)->setId(7);
    on(c, 10)->setId(go);
    on(d, 10)->setTarget(tr);
    app.runFrames(4);

    EXPECT_EQ(doKill("toast"), 1);
    EXPECT_EQ(doKill(7, true), 1);  // completes first
    EXPECT_EQ(doKill("nobody"), 0);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(isTweening(go));
    EXPECT_TRUE(isTweening(tr));
    // Ends d alone: c carries the game object as its id, and the transform does not match that,
    // although it belongs to the same object. One tween is left for killAllTweens.
    EXPECT_EQ(doKill(tr), 1);
    EXPECT_EQ(killAllTweens(), 1);
    app.runFrames(10);
    EXPECT_FLOAT_EQ(c, 5);
    EXPECT_FLOAT_EQ(d, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietlyAndIsNeverTouched) {
    struct Box : Component {
        float size = 1;
    };
    auto* go = GameObject::create("box");
    Box* box = go->addComponent<Box>();
    int writes = 0;
    Counts c;
    // The last argument ties the tween to the box. The lambdas hold a bare pointer and could not
    // tell by themselves that the box is gone.
    auto t = tweenTo([box] { return box->size; },
                     [box, &writes](const float& v) {
                         ++writes;
                         box->size = v;
                     },
                     3.f, 1.f, box);
    c.hook(*t);
    app.runFrames(2);
    destroy(go);
    app.step();  // the destroy takes effect at the end of this frame
    // Writes are still allowed in the frame of the destroy, so the count is taken after it. From
    // here on neither complete() nor kill(true) may write or call back, and even onKill stays
    // silent.
    const int before = writes;
    app.runFrames(10);
    t->complete();
    t->kill(true);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(c.complete, 0);
    EXPECT_EQ(c.kill, 0);
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

TEST_F(TweenTest, RealTimeRunsWhileTimeIsStopped) {
    Time::setTimeScale(0);
    float scaled = 0, real = 0;
    tweenTo([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.f, 0.5f);
    tweenTo([&] { return real; }, [&](const float& v) { real = v; }, 1.f, 0.5f)->setRealTime();
    bool scaledCall = false, realCall = false;
    delayedCall(0.25f, [&] { scaledCall = true; });
    delayedCall(0.25f, [&] { realCall = true; }, true);
    // Frames go on passing at scale 0: one second of them ends the real-time tween and call, while
    // the scaled pair stands still. With the scale restored, four frames are enough to finish
    // both.
    app.runFrames(8);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(realCall);
    Time::setTimeScale(1);
    app.runFrames(4);
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenOrStartOthers) {
    // Kills itself from its update.
    ValueTweenPtr<float> self = make(10, 1);
    Counts c;
    c.hook(*self);
    self->onUpdate([&] {
        // The value grows by 1.25 a frame, so the tween kills itself in its second update.
        if (value >= 2.5f) self->kill();
    });
    // Starts the next one when done; the next runs on following frames.
    float second = 0;
    bool secondDone = false;
    auto first = tweenTo([] { return 0.f; }, [](const float&) {}, 1.f, 0.25f);
    first->onComplete([&] {
        tweenTo([&] { return second; }, [&](const float& v) { second = v; }, 4.f, 0.25f)
            ->setEase(Ease::Linear)
            .onComplete([&] { secondDone = true; });
    });
    // Kills everything from inside the frame's pass.
    float spin = 0;
    tweenTo([&] { return spin; }, [&](const float& x) { spin = x; }, 1.f, 1.f)->setLoops(-1);
    int swept = 0;
    // The chained pair is over after 0.25 + 0.25 s, so the endless spin is still there for this
    // sweep to find. The check asks for at least one, which leaves open whether the running call
    // counts itself.
    delayedCall(0.75f, [&] { swept = killAllTweens(); });
    app.runFrames(8);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(c.kill, 1);
    EXPECT_EQ(c.complete, 0);
    EXPECT_TRUE(secondDone);
    EXPECT_FLOAT_EQ(second, 4);
    EXPECT_GE(swept, 1);
    const float spinAtSweep = spin;
    app.runFrames(2);
    EXPECT_FLOAT_EQ(spin, spinAtSweep);
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

TEST_F(TweenTest, HandlesOfEndedTweensAreInert) {
    auto t = make(10, 0.25f);
    Counts c;
    c.hook(*t);
    app.runFrames(4);
    // 42 lies outside the tween's range of 0 to 10, so a late write from the ended tween would
    // show.
    value = 42;
    t->complete();
    t->kill(true);
    t->play();
    t->setLoops(3).setRelative();
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 42);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);
}

TEST_F(TweenTest, PauseCompleteAndEndlessLoops) {
    auto t = make(10, 1);
    t->setLoops(-1, LoopType::Yoyo);
    int done = 0;
    t->onComplete([&] { ++done; });
    app.runFrames(4);
    t->pause();
    // Paused frames do not add to the tween's time; the 4 + 8 played ones make 1.5 loops.
    app.runFrames(4);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FALSE(t->isPlaying());
    t->play();
    app.runFrames(8);  // now half way back down the second loop
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(doComplete(t->id()), 0);  // no id given: nothing matches
    t->complete();  // ends at the end of the loop it is in
    // The second Yoyo loop runs downwards, so its end is 0 and not 10.
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, UpdateInCreationOrder) {
    std::string order;
    auto add = [&](char name) {
        tweenTo([] { return 0.f; }, [&order, name](const float&) { order += name; }, 1.f, 1.f);
    };
    add('a');
    add('b');
    app.step();
    add('c');
    // Cleared so that the log holds one frame's writes; c was added a frame later and must still
    // come after a and b.
    order.clear();
    app.step();
    EXPECT_EQ(order, "abc");
}

TEST_F(TweenTest, FailuresAreLoggedAndContained) {
    LogCapture log;
    auto thrower = tweenTo([] { return 0.f; }, [](const float&) { throw std::runtime_error("bad setter"); }, 1.f, 1.f);
    auto t = make(10, 0.25f);
    t->onComplete([] { throw std::runtime_error("bad callback"); });
    auto negative = make(10, -3);
    EXPECT_EQ(negative->duration(), 0);
    EXPECT_NO_THROW(app.runFrames(4));
    EXPECT_FALSE(thrower->isActive());
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad setter"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad callback"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not a time"));
    // A missing transform gives an ended handle rather than a null one, so it can still be asked
    // for its state.
    auto none = doLocalMove(nullptr, {1, 2, 3}, 1);
    EXPECT_FALSE(none->isActive());
    EXPECT_TRUE(log.contains("no transform"));
}

// A plain TEST, so no fixture creates an App. The tween call still returns a usable handle.
TEST(TweenWithoutApp, IsLoggedAndInert) {
    LogCapture log;
    float v = 0;
    auto t = tweenTo([&] { return v; }, [&](const float& x) { v = x; }, 1.f, 1.f);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(doKill("x"), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no App"));
}

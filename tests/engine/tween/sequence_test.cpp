/*
 * Steps sequences through an App with a fixed step of 0.125 s, eight frames to the second, and
 * checks what reaches the fixture's vector and event list. Children tween one component of that
 * vector and callbacks append a name, so both values and order can be compared after a known
 * number of frames. A sequence has to be built before it is stepped, because it takes no more
 * children once it plays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenHelpers.h"

using namespace engine;

namespace {

constexpr double kStep = 0.125;

struct SequenceTest : ::testing::Test {
    App app{AppConfig{kStep}};
    Vector3 v{0, 0, 0};
    std::vector<std::string> events;

    // A linear tween of one axis of v.
    TweenPtr axis(int i, float end, float duration) {
        auto t = tweenTo([this, i] { return v[i]; }, [this, i](const float& x) { v[i] = x; }, end, duration);
        t->setEase(Ease::Linear);
        return t;
    }
    Tween::Callback note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

}  // namespace

// Prepending shifts what is already laid out: the callback inserted at 0.25 ends up at 0.5, and
// the length is 0.25 + 1 + 0.5 + 0.5 = 2.25. The joined tween starts together with the one
// appended before it, so it adds nothing.
TEST_F(SequenceTest, LaysChildrenOutOnOneTimeLine) {
    auto s = makeSequence();
    s->append(axis(0, 1, 1))
        .appendInterval(0.5f)
        .append(axis(1, 2, 0.5f))
        .join(axis(2, 4, 0.5f))
        .appendCallback(note("end"))
        .insertCallback(0.25f, note("quarter"))
        .prependInterval(0.25f);
    s->onComplete(note("complete"));
    EXPECT_FLOAT_EQ(s->duration(), 2.25f);
    EXPECT_EQ(Tweens::current()->activeCount(), 1);  // children run through the sequence only

    struct Sample {
        int frames;  // total frames stepped so far
        Vector3 want;
        size_t events;
    };
    const Sample samples[] = {
        {2, {0, 0, 0}, 0},         // 0.25: still in the prepended pause
        {4, {0.25f, 0, 0}, 1},     // 0.5: the callback at 0.25 (now 0.5) ran
        {10, {1, 0, 0}, 1},        // 1.25: first child done
        {14, {1, 0, 0}, 1},        // 1.75: end of the interval
        {16, {1, 1, 2}, 1},        // 2.0: the joined pair half way
        {18, {1, 2, 4}, 3},        // 2.25: done
    };
    int stepped = 0;
    for (const auto& k : samples) {
        app.runFrames(k.frames - stepped);
        stepped = k.frames;
        EXPECT_FLOAT_EQ(v.x, k.want.x) << "frame " << k.frames;
        EXPECT_FLOAT_EQ(v.y, k.want.y) << "frame " << k.frames;
        EXPECT_FLOAT_EQ(v.z, k.want.z) << "frame " << k.frames;
        EXPECT_EQ(events.size(), k.events) << "frame " << k.frames;
    }
    // The appended callback sits at the very end of the time line and still runs before the
    // sequence's own completion, in the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"quarter", "end", "complete"}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTest, LoopsRewindOrRunBack) {
    struct Case {
        int loops;
        LoopType type;
        float mid;  // value after 1.5 loops
        float end;
    };
    const Case cases[] = {
        {3, LoopType::Restart, 5, 10},
        {2, LoopType::Yoyo, 5, 0},
        {3, LoopType::Yoyo, 5, 10},
    };
    for (const auto& k : cases) {
        v = {0, 0, 0};
        events.clear();
        // Up to 10, call, back to 10 again from wherever the first left it.
        auto s = makeSequence();
        s->append(axis(0, 10, 0.5f)).appendCallback(note("cb")).appendInterval(0.5f);
        s->setLoops(k.loops, k.type);
        app.runFrames(4);
        EXPECT_FLOAT_EQ(v.x, 10);
        app.runFrames(6);  // 1.25 s: 0.25 into the second loop
        // One loop is 0.5 s of movement and 0.5 s of pause. Yoyo runs back through the pause
        // first, so the value still stands at 10; Restart has rewound to 0 and covered 0.25 of 0.5
        // s, which gives 5.
        EXPECT_FLOAT_EQ(v.x, k.type == LoopType::Yoyo ? 10 : k.mid) << k.loops;
        app.runFrames(8 * k.loops);
        EXPECT_FLOAT_EQ(v.x, k.end) << k.loops;
        // Calls fire on each forward pass.
        const size_t forward = k.type == LoopType::Yoyo ? (k.loops + 1) / 2 : k.loops;
        // Yoyo plays forward on odd loops: three loops give (3 + 1) / 2 = 2 calls, two loops give
        // 1.
        EXPECT_EQ(events.size(), forward) << k.loops;
        EXPECT_FALSE(s->isActive());
    }
}

TEST_F(SequenceTest, KillSkipsCallbacksAndCompleteRunsThem) {
    for (bool complete : {false, true}) {
        v = {0, 0, 0};
        events.clear();
        auto s = makeSequence();
        auto child = axis(0, 10, 1);
        child->onComplete(note("child"));
        s->append(child).appendCallback(note("cb")).append(axis(1, 3, 1));
        s->setId("mainText").onComplete(note("seq"));
        app.runFrames(4);
        // The count is 1 because the child is not matched separately. Without completion x stays
        // at 5, half way; with it, even the second child, which had not started, reaches its end,
        // and the callbacks run in time line order.
        EXPECT_EQ(doKill("mainText", complete), 1);
        EXPECT_FALSE(child->isActive());
        app.runFrames(20);
        if (complete) {
            EXPECT_EQ(v, (Vector3{10, 3, 0}));
            EXPECT_EQ(events, (std::vector<std::string>{"child", "cb", "seq"}));
        } else {
            EXPECT_EQ(v, (Vector3{5, 0, 0}));
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(SequenceTest, ChildWithDestroyedTargetDropsOutAlone) {
    auto* go = GameObject::create("icon");
    Transform* tr = go->transform();
    auto s = makeSequence();
    s->append(doLocalMoveX(tr, 10, 1)).join(axis(1, 10, 1)).appendCallback(note("cb"));
    app.runFrames(4);
    destroy(go);
    // Twelve frames in all make 1.5 s, past the 1 s where the callback sits, so losing one child
    // neither stops the other nor shortens the time line.
    app.runFrames(8);
    EXPECT_FLOAT_EQ(v.y, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"cb"}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTest, RefusesChildrenItCannotOwn) {
    LogCapture log;
    auto running = axis(0, 1, 1);
    app.step();
    auto s = makeSequence();
    // The step above has started this tween on its own, so it is refused. A null handle is refused
    // too, and the chain carries on.
    s->append(running).append(nullptr);
    EXPECT_EQ(s->childCount(), 0u);
    auto fresh = axis(1, 1, 1);
    s->append(fresh);
    auto other = makeSequence();
    other->append(fresh);
    EXPECT_EQ(other->childCount(), 0u);
    app.step();
    s->append(axis(2, 1, 1));  // already playing
    EXPECT_EQ(s->childCount(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "sequence"));
    EXPECT_TRUE(log.contains("already runs"));
}

TEST_F(SequenceTest, LoopingShakeAlwaysReturnsToRest) {
    auto* go = GameObject::create("tool");
    Transform* tr = go->transform();
    tr->setLocalEulerAngles({0, 0, 15});
    auto s = makeSequence();
    s->appendInterval(0.5f).append(doShakeRotation(tr, 1, {0, 0, 70}, 10, 90, true));
    s->setLoops(3).setId(go);
    float widest = 0;
    for (int i = 0; i < 36; ++i) {
        app.step();
        widest = std::max(widest, std::abs(tr->localEulerAngles().z - 15));
        // A loop lasts 0.5 + 1 s, twelve frames, so indexes 11, 23 and 35 are the last frames of
        // the loops. Checking there catches a rotation that drifts from loop to loop.
        if (i % 12 == 11) {
            EXPECT_NEAR(tr->localEulerAngles().z, 15, 1e-3) << "after loop " << i / 12;
        }
    }
    EXPECT_GT(widest, 1);
    EXPECT_LE(widest, 70.01f);
    EXPECT_FALSE(s->isActive());
}

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "round/chart/BPMTick.h"

using engine::GameObject;
using engine::LogCapture;

namespace {

std::vector<std::string> calls;

class Counter : public engine::Component, public ITick {
public:
    std::vector<int> ticks;
    void Tick(int bpm) override {
        calls.push_back(name());
        ticks.push_back(bpm);
    }
};

class Plain : public engine::Component {};

class BeatTickTest : public ::testing::Test {
protected:
    BeatTickTest() { app.time().maximumDeltaTime = 10; }  // the jump frame must reach the clock whole
    BPMTick* makeClock(int bpm) {
        auto* clock = GameObject::create("clock")->addComponent<BPMTick>();
        clock->bpm = bpm;
        return clock;
    }
    engine::App app;
};

TEST_F(BeatTickTest, FrameStepsToTicks) {
    struct Case {
        int bpm;
        std::vector<double> frames;
        std::vector<int> tickFrames;  // 1-based frames on which a beat fires
        int finalIndex;
    } cases[] = {
        // 0.5 s beats; frame 4 lands exactly on 0.5 s and the test is strict.
        {120, std::vector<double>(13, 0.125), {1, 5, 9, 13}, 4},
        // One long frame raises a single beat; the skipped ones are lost.
        {120, {2.0}, {1}, 5},
        {120, {2.0, 0.4, 0.2}, {1, 3}, 6},
        // A tempo faster than the frames: one beat per frame at most.
        {300, std::vector<double>(5, 0.3), {1, 2, 3, 4, 5}, 8},
        {300, std::vector<double>(4, 0.25), {1, 2, 3, 4}, 6},
        {60, {0.0, 0.5, 0.5, 0.5}, {2, 4}, 2},
        {0, std::vector<double>(10, 0.25), {}, 0},
        {-5, std::vector<double>(10, 0.25), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bpm " << c.bpm << ", " << c.frames.size() << " frames");
        BPMTick* clock = makeClock(c.bpm);
        std::vector<int> fired;
        int frame = 0;
        clock->onTick.subscribe([&](int bpm) {
            EXPECT_EQ(bpm, c.bpm);
            fired.push_back(frame);
        });
        app.step(0);  // start the clock; a zero frame counts nothing
        for (double dt : c.frames) {
            ++frame;
            app.step(dt);
        }
        EXPECT_EQ(fired, c.tickFrames);
        EXPECT_EQ(clock->beatIndex, c.finalIndex);
        engine::destroy(clock->gameObject());
        app.step(0);
    }
}

TEST_F(BeatTickTest, NonPositiveTempoWarnsOnce) {
    LogCapture log;
    BPMTick* clock = makeClock(0);
    int ticks = 0;
    clock->onTick.subscribe([&](int) { ++ticks; });
    app.runFrames(30);
    EXPECT_EQ(log.count("cannot tick"), 1);
    EXPECT_EQ(ticks, 0);
    clock->bpm = 60;
    app.step(0.25);
    EXPECT_EQ(ticks, 1);
}

TEST_F(BeatTickTest, ReceiversOfTheListAreSubscribedAtStart) {
    BPMTick* clock = makeClock(120);
    auto* a = GameObject::create("a")->addComponent<Counter>();
    auto* noReceiver = GameObject::create("plain");
    noReceiver->addComponent<Plain>();
    clock->listTick = {a->gameObject(), nullptr, noReceiver};
    app.step(0.1);
    ASSERT_EQ(a->ticks, std::vector<int>{120});
    // Appended after the start (the stage hands its decorations over late): subscribed too,
    // once, on the clock's own beat as on a dispatched one.
    auto* late = GameObject::create("late")->addComponent<Counter>();
    clock->listTick.push_back(late->gameObject());
    clock->DispatchTick(90);
    app.step(0.5);
    EXPECT_EQ(a->ticks, (std::vector<int>{120, 90, 120}));
    EXPECT_EQ(late->ticks, (std::vector<int>{90, 120}));
}

TEST_F(BeatTickTest, DestroyedReceiverIsNeverCalled) {
    calls.clear();
    BPMTick* clock = makeClock(120);
    auto* a = GameObject::create("a")->addComponent<Counter>();
    auto* b = GameObject::create("b")->addComponent<Counter>();
    clock->listTick = {a->gameObject(), b->gameObject()};
    app.step(0.1);
    engine::destroy(a->gameObject());
    app.step(0);
    clock->DispatchTick(120);  // a is gone: calling it would touch freed memory
    app.step(0.5);             // and so would the clock's own beat
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "b"}));
}

}  // namespace

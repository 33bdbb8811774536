/*
 * Drives a headless backend with scripted touches, keys and durations, then compares what the
 * engine publishes frame by frame. Input queued on the backend stays invisible until a frame runs;
 * that frame fills the shared Touches::current(), which the tests read either from a system inside
 * the frame or after it.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// One frame's touches as "id:phase" for compact comparison.
std::string frameText() {
    // Indexed by the numeric value of TouchPhase, so the letters must stay in the enum's order.
    static const char* names[] = {"B", "M", "S", "E", "C"};
    std::string out;
    for (auto& t : Touches::current().touches) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)];
    }
    return out;
}

}  // namespace

TEST(TestInput, EventsArriveInTheInputPhaseOnePerFingerPerFrame) {
    App app;
    HeadlessBackend backend(app);
    std::vector<std::string> seenInUpdate;
    app.addSystem(App::Phase::Tweens, [&] { seenInUpdate.push_back(frameText()); });

    auto& in = backend.input();
    in.touch(0, TouchPhase::Began, 100, 200);
    in.touch(1, TouchPhase::Began, 300, 200);
    in.touch(0, TouchPhase::Ended, 100, 200);  // same finger: waits a frame
    EXPECT_EQ(frameText(), "");                // nothing before the frame runs
    backend.runFrames(3);
    in.touch(1, TouchPhase::Moved, 310, 220);
    backend.step();
    in.touch(7, TouchPhase::Ended, 0, 0);      // never pressed: dropped
    in.touch(1, TouchPhase::Canceled, 0, 0);
    // The fifth frame carries the cancel and the sixth is empty: a canceled finger leaves no
    // Stationary touch behind.
    backend.runFrames(2);

    std::vector<std::string> want{"0B 1B", "0E 1S", "1S", "1M", "1C", ""};
    EXPECT_EQ(seenInUpdate, want);
    EXPECT_EQ(in.pending(), 0u);
}

TEST(TestInput, HeldFingerKeepsItsLastPosition) {
    App app;
    HeadlessBackend backend(app);
    backend.input().touch(2, TouchPhase::Began, 1, 1);
    backend.input().touch(2, TouchPhase::Moved, 50, 60);
    // Began takes the first frame and Moved the second; the third has no event left, so the finger
    // reports Stationary at 50,60.
    backend.runFrames(3);
    const Touch* t = Touches::current().find(2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(t->position.x, 50);
    EXPECT_FLOAT_EQ(t->position.y, 60);
}

TEST(TestInput, KeyPressesLastOneFrameByLowerCaseName) {
    App app;
    HeadlessBackend backend(app);
    backend.input().pressKey("Escape");
    backend.input().pressKey("d");
    backend.step();
    EXPECT_TRUE(Touches::current().keyDown("escape"));
    EXPECT_TRUE(Touches::current().keyDown("d"));
    backend.step();
    EXPECT_FALSE(Touches::current().keyDown("escape"));
}

TEST(HeadlessBackend, RunsWholeFixedStepsOnTheVirtualClock) {
    struct Case {
        double seconds;
        int frames;
    };
    // At 60 steps a second, 0.5 s gives 30 frames. Part of a step counts as a whole one, so 0.001
    // s still runs 1, while zero and negative times run none.
    const Case cases[] = {{2.0, 120}, {0.5, 30}, {1.0 / 60.0, 1}, {0.001, 1}, {0, 0}, {-1, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        App app;
        HeadlessBackend backend(app);
        EXPECT_EQ(backend.runFor(c.seconds), c.frames);
        EXPECT_EQ(app.time().frameCount, static_cast<uint64_t>(c.frames));
    }
}

TEST(HeadlessBackend, StopsWhenTheAppQuitsAndRunUntilReports) {
    App app;
    HeadlessBackend backend(app);
    EXPECT_TRUE(backend.runUntil([&] { return app.time().frameCount >= 5; }, 1.0));
    EXPECT_FALSE(backend.runUntil([] { return false; }, 0.25));
    EXPECT_EQ(app.time().frameCount, 5u + 15u);
    app.addSystem(App::Phase::EndOfFrame, [&] {
        if (app.time().frameCount == 22) app.quit();
    });
    // The count stands at 20, so the quit in frame 22 ends the run after 2 of the 100 frames.
    EXPECT_EQ(backend.runFrames(100), 2);
}

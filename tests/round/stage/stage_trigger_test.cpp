/*
 * Drives the stage's triggers and beat receivers directly, without loading a stage, and watches
 * what they do to counters, animators, scales and audio sources. Most tests step a bare App by
 * fixed frames of 1/60 s; the sound test uses GameTest with audio installed. The song time reaches
 * TimeMusicTrigger through its static roundClock, which tests set and the fixture clears. Several
 * tests leave destroyed or null entries in a list, to show that the live ones still get their
 * turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "round/chart/BPMTick.h"
#include "round/stage/AnimationTick.h"
#include "round/stage/ImageScaleTick.h"
#include "round/stage/PlaySoundTrigger.h"
#include "round/stage/TimeMusicTrigger.h"
#include "tests/support/GameTest.h"

using engine::GameObject;

namespace {

struct Counter : DoTrigger {
    int fired = 0;
    void Trigger() override { ++fired; }
};

// A song clock whose time the test sets by hand before each frame.
struct FakeRound : IRoundClock {
    float now = 0.f;
    float GetCurrentTimePlay() override { return now; }
};

class StageTriggerTest : public ::testing::Test {
protected:
    StageTriggerTest() { app.time().maximumDeltaTime = 10; }
    // roundClock is static and outlives the test, so a fake round left in it would reach the next
    // one.
    ~StageTriggerTest() override { TimeMusicTrigger::roundClock.reset(); }
    engine::App app{engine::AppConfig{1.0 / 60.0}};
};

TEST_F(StageTriggerTest, MusicTimeFiresOnceOnTheFirstFramePastIt) {
    // In the first row 0 does not count as past the start, 0.016 on frame 3 does, and 0.5 and 1
    // must not fire again. Negative and zero times never fire. The last row passes the same times
    // but has no round to read them from.
    struct Case {
        bool round;
        std::vector<float> songTimes;  // one per frame
        int firesOnFrame;              // 1-based; 0: never
    } cases[] = {
        {true, {0, 0, 0.016f, 0.5f, 1.f}, 3},
        {true, {-0.2f, 0.f, 0.f}, 0},
        {false, {0, 0.016f, 0.5f, 1.f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.round ? "round" : "no round") << ", " << c.songTimes.size() << " frames");
        auto round = std::make_shared<FakeRound>();
        TimeMusicTrigger::roundClock = c.round ? PortRef<IRoundClock>(round) : PortRef<IRoundClock>();
        auto* go = GameObject::create("lights");
        auto* a = go->addComponent<Counter>();
        auto* b = go->addComponent<Counter>();
        auto* gone = go->addComponent<Counter>();
        auto* t = go->addComponent<TimeMusicTrigger>();
        t->listTrigger = {a, gone, b};
        // The destroyed trigger sits between a and b, so b firing shows that the list is followed
        // past a dead entry.
        engine::destroy(gone);
        app.step();
        int frame = 0, firedOn = 0;
        for (float now : c.songTimes) {
            ++frame;
            round->now = now;
            app.step();
            // a->fired stays above zero once it has fired, so firedOn is written only while it is
            // still 0.
            if (a->fired && !firedOn) firedOn = frame;
        }
        EXPECT_EQ(firedOn, c.firesOnFrame);
        EXPECT_EQ(a->fired, c.firesOnFrame ? 1 : 0);
        EXPECT_EQ(b->fired, a->fired);
        engine::destroy(go);
        app.step();
    }
}

TEST_F(StageTriggerTest, AnimationTickFiresOnEveryAnimatorAndSkipsMissingOnes) {
    // The controller has a single state and no transitions, so nothing takes up Glow and it can
    // still be read after the tick.
    auto controller = engine::AnimatorController::fromJson(
        R"({"parameters":[{"name":"Glow","type":"trigger"}],"states":[{"name":"Rest"}],"defaultState":"Rest"})");
    auto* a = GameObject::create("a")->addComponent<engine::Animator>(controller);
    auto* b = GameObject::create("b")->addComponent<engine::Animator>(controller);
    auto* gone = GameObject::create("gone")->addComponent<engine::Animator>(controller);
    auto* tick = GameObject::create("bulbs")->addComponent<AnimationTick>();
    tick->animators = {a, gone, nullptr, b};
    tick->triggerName = "Glow";
    engine::destroy(gone->gameObject());
    app.step();
    engine::LogCapture log;
    tick->Tick(120);
    EXPECT_TRUE(a->getBool("Glow"));
    EXPECT_TRUE(b->getBool("Glow"));
    tick->Tick(120);
    // Two entries are missing and two ticks have run, yet one message is expected: the component
    // must not repeat it on every beat.
    EXPECT_EQ(log.count("an animator is missing"), 1);
}

// Pulses driven by a beat clock: each reaches its target and every one ends at rest.
TEST_F(StageTriggerTest, BeatPulsesEndAtRest) {
    // A pulse takes time seconds to grow and as long to return. At 120 bpm a beat lasts 0.5 s, so
    // the next pulse meets the last at its peak. At 200 bpm it lasts 0.3 s: 0.15 s each way just
    // fits, while 0.5 s each way spans several beats.
    struct Case {
        int bpm;
        float time;
        int beats;
    } cases[] = {
        {120, 0.5f, 4},   // a new pulse starts exactly as the last one turns back
        {200, 0.15f, 20}, // the stages' speakers
        {200, 0.5f, 20},  // pulses overlap; the later one wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpm << " bpm, " << c.time << " s");
        auto* clock = GameObject::create("clock")->addComponent<BPMTick>();
        clock->bpm = c.bpm;
        auto* prop = GameObject::create("speaker");
        prop->transform()->setLocalScale({1.5f, 2.f, 1.f});
        auto* pulse = prop->addComponent<ImageScaleTick>();
        pulse->scale = {3.f, 4.f};
        pulse->time = c.time;
        clock->listTick = {prop};
        int beats = 0;
        float largest = 0;
        // The callback refers to a local of this pass, so the clock is destroyed and a frame
        // stepped before the pass ends.
        clock->onTick.subscribe([&](int) { ++beats; });
        while (beats < c.beats) {
            app.step();
            largest = std::max(largest, prop->transform()->localScale().x);
        }
        clock->bpm = 0;  // the song stops
        // Long enough for a pulse begun on the very last beat to go out and back, plus 0.1 s of
        // margin: 0.4 s for a time of 0.15.
        app.runFor(2 * c.time + 0.1);
        // The rest scale must be the one set before the first beat, not one picked up halfway
        // through an overlapping pulse.
        EXPECT_EQ(pulse->restScale, (engine::Vector2{1.5f, 2.f}));
        const engine::Vector3 s = prop->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, 1.5f);
        EXPECT_FLOAT_EQ(s.y, 2.f);
        // The pulse works on two components, so z, which began as 1, ends as 0.
        EXPECT_EQ(s.z, 0.f);
        // The target is 3, but frames sample the pulse in steps and may miss the exact peak, hence
        // the lower bound.
        EXPECT_GT(largest, 2.5f);
        engine::destroy(prop);
        engine::destroy(clock->gameObject());
        app.step();
    }
}

class StageSoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::installAudio(app(), engine::AudioConfig{});
    }
};

TEST_F(StageSoundTest, AllClipsStartInOneFrameAndMissingOnesAreSkipped) {
    auto clip = [](const char* n) {
        return std::make_shared<engine::AudioClip>(n, std::vector<int16_t>(2 * 4800, 1000));
    };
    auto* t = GameObject::create("cheer")->addComponent<PlaySoundTrigger>();
    t->listAudioClip = {clip("a"), nullptr, clip("b"), clip("c")};
    step();
    engine::LogCapture log;
    t->Trigger();
    int playing = 0;
    // Counted right after Trigger with no step between, so all three sources must have started in
    // the same call; each playing source adds one.
    for (auto* source : AudioManager2::Instance()->audioSourcesSFX) playing += source->isPlaying();
    EXPECT_EQ(playing, 3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "a clip is missing"));
}

}  // namespace

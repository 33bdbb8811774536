/*
 * Steps the engine 800 frames at a time and compares source positions and mixed samples with exact
 * expected values. Tests create sources on game objects, give them synthetic clips, play them and
 * step. Output gathers across steps as interleaved stereo, so frame n has its left sample at index
 * 2n and its right at 2n + 1. Expected levels are the 16-bit clip values divided by 32768.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::AudioApp;
using audio_test::makeClip;

namespace {

// Repeats only after 30000 frames, so a smaller shift between two tracks changes the samples
// compared. The first value is -15000, which cannot be mistaken for silence.
int16_t ramp(int64_t i) { return static_cast<int16_t>((i * 7) % 30000 - 15000); }

struct Pair : AudioApp {
    AudioSource* a;
    AudioSource* b;
    Pair() {
        // a sounds only on the left, b only on the right, with the same ramp: aligned playback
        // makes both channels equal frame by frame.
        a = GameObject::create("inst")->addComponent<AudioSource>();
        b = GameObject::create("voices")->addComponent<AudioSource>();
        a->setClip(makeClip(96000, ramp, [](int64_t) { return int16_t(0); }));
        b->setClip(makeClip(144000, [](int64_t) { return int16_t(0); }, ramp));
    }
    void expectAligned(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(a->timeSamples(), b->timeSamples());
        const auto& o = out();
        // Stops at the first differing frame, so one slip gives one failure and not thousands.
        for (size_t i = 0; i + 1 < o.size(); i += 2)
            if (o[i] != o[i + 1]) {
                ADD_FAILURE() << "channels differ at frame " << i / 2;
                return;
            }
    }
};

}  // namespace

TEST(Mixer, TracksStartedTogetherStayAlignedThroughPauseResumeAndSeek) {
    Pair p;
    p.mixer->playTogether({p.a, p.b});
    p.step(10);
    EXPECT_EQ(p.a->timeSamples(), 8000);
    p.expectAligned("after play");

    p.mixer->pauseTogether({p.a, p.b});
    p.step(5);
    EXPECT_EQ(p.a->timeSamples(), 8000);
    EXPECT_TRUE(p.a->isPaused());
    EXPECT_FALSE(p.a->isPlaying());
    p.mixer->unPauseTogether({p.a, p.b});
    p.step(10);
    EXPECT_EQ(p.a->timeSamples(), 16000);
    p.expectAligned("after resume");

    p.mixer->setTimeTogether({p.a, p.b}, 0.5);
    EXPECT_EQ(p.b->timeSamples(), 24000);
    p.step(7);
    EXPECT_EQ(p.a->timeSamples(), 24000 + 7 * 800);
    p.expectAligned("after seek");

    // Resuming with play() continues where pause stopped, as unPause does.
    p.mixer->pauseTogether({p.a, p.b});
    // Two separate calls stay aligned because no step is mixed between them: both resume at 29600
    // and reach 30400.
    p.a->play();
    p.b->play();
    p.step(1);
    EXPECT_EQ(p.a->timeSamples(), 24000 + 8 * 800);
    p.expectAligned("after play from pause");
}

TEST(Mixer, ScheduledStartBeginsOnTheExactFrame) {
    Pair p;
    // The start falls 434 frames into the second step, so starting on a step boundary would fail.
    // Of 2400 mixed frames, 1166 are then played.
    int64_t at = p.mixer->clock() + 1234;
    p.a->playScheduled(at);
    p.b->playScheduled(at);
    EXPECT_TRUE(p.a->isPlaying());
    p.step(3);
    const auto& o = p.out();
    EXPECT_EQ(o[2 * 1233], 0.f);
    EXPECT_EQ(o[2 * 1234], ramp(0) / 32768.f);
    EXPECT_EQ(o[2 * 1235], ramp(1) / 32768.f);
    EXPECT_EQ(p.a->timeSamples(), 2400 - 1234);
    p.expectAligned("scheduled");
}

TEST(Mixer, VolumeMuteAndMaster) {
    struct Case {
        const char* name;
        float volume;
        bool mute;
        float master;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"full", 1.f, false, 1.f, 0.5f},         {"half", 0.5f, false, 1.f, 0.25f},
        {"muted", 1.f, true, 1.f, 0.f},          {"zero", 0.f, false, 1.f, 0.f},
        {"clamped above 1", 2.f, false, 1.f, 0.5f}, {"not a number kept", nan, false, 1.f, 0.5f},
        {"master half", 1.f, false, 0.5f, 0.25f},
    };
    // A fresh app for each row keeps indices 100 and 101, the two channels of frame 50, within
    // that row's own output. A NaN volume leaves the earlier 1 in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioApp app;
        auto* s = GameObject::create("s")->addComponent<AudioSource>();
        s->setClip(makeClip(48000, [](int64_t) { return int16_t(16384); }, [](int64_t) { return int16_t(16384); }));
        s->setVolume(c.volume);
        s->setMute(c.mute);
        app.mixer->setMasterVolume(c.master);
        s->play();
        app.step(2);
        EXPECT_FLOAT_EQ(app.out()[100], c.expected);
        EXPECT_FLOAT_EQ(app.out()[101], c.expected);
        // Muted or silent, the source keeps time with the others.
        EXPECT_EQ(s->timeSamples(), 1600);
    }
    // Unmuting restores the set volume.
    AudioApp app;
    auto* s = GameObject::create("s")->addComponent<AudioSource>();
    s->setClip(makeClip(48000, [](int64_t) { return int16_t(16384); }, [](int64_t) { return int16_t(16384); }));
    s->setVolume(0.5f);
    s->setMute(true);
    s->play();
    app.step();
    s->setMute(false);
    app.step();
    // Frame 799 is the last muted one and 800 the first after unmuting, so the level returns at
    // once, without a fade: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(app.out()[2 * 799], 0.f);
    EXPECT_FLOAT_EQ(app.out()[2 * 800], 0.25f);
}

TEST(Mixer, EndLoopStopAndClampedTime) {
    AudioApp app;
    auto* s = GameObject::create("s")->addComponent<AudioSource>();
    s->setClip(makeClip(1000, ramp, ramp));

    s->play();
    app.step();  // 800 frames
    EXPECT_TRUE(s->isPlaying());
    // Only 200 frames of the clip remain, so the source ends inside this step and rewinds to 0.
    app.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);

    s->setLoop(true);
    s->play();
    app.step(2);  // 1600 frames over a 1000-frame clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 600);
    // The looped play begins at output frame 1600, after the two earlier steps, and wraps to the
    // clip's first sample 1000 frames later.
    EXPECT_EQ(app.out()[2 * (1600 + 1000)], ramp(0) / 32768.f);

    struct Seek {
        double seconds;
        int64_t expected;
    };
    // Times clamp even while looping: 5 s is frame 240000, which would wrap to 0, but the last
    // frame, 999, is expected.
    const Seek seeks[] = {{-1.0, 0}, {0.01, 480}, {5.0, 999}, {std::nan(""), 0}};
    for (const Seek& k : seeks) {
        s->setTime(k.seconds);
        EXPECT_EQ(s->timeSamples(), k.expected) << k.seconds;
    }

    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
}

TEST(Mixer, HeardPositionAccountsForDeviceLatency) {
    AudioApp app;
    // A device that lags the mix by 1000 frames.
    app.mixer->setPlaybackClock([m = app.mixer] { return static_cast<double>(m->clock()) - 1000.0; });
    auto* s = GameObject::create("s")->addComponent<AudioSource>();
    s->setClip(makeClip(96000, ramp, ramp));
    s->play();
    app.step();  // mixed 800, nothing heard yet
    // The heard clock is 800 - 1000 = -200, reported as 0 and not as a negative position. Two more
    // steps give 2400 - 1000 = 1400.
    EXPECT_EQ(s->timeSamples(), 0);
    app.step(2);
    EXPECT_EQ(s->timeSamples(), 1400);
    app.mixer->setPlaybackClock(nullptr);
}

TEST(Mixer, DestroyedSourceLeavesTheMixer) {
    AudioApp app;
    auto* go = GameObject::create("s");
    auto* s = go->addComponent<AudioSource>();
    s->setClip(makeClip(96000, ramp, ramp));
    s->play();
    EXPECT_EQ(app.mixer->voiceCount(), 1u);
    destroy(go);
    app.step();
    EXPECT_EQ(app.mixer->voiceCount(), 0u);
}

/*
 * Drives one AudioManager2 through the fixture and checks it from three sides: the stored
 * preferences, the level that heard() measures and the captured log lines. Clips named in a
 * request arrive later, so the tests call settle() before they look at the result, or leave it out
 * on purpose to act while a request is still open. Fades and loop ranges advance with frames,
 * which step() and runFor() supply. SoundFadeTest delivers clips by hand instead, so that it can
 * sample a fade from its very first value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/framework/sound/SoundFixture.h"

using namespace engine;
using K = AudioPrefsKeys;

namespace {
// Tolerance for comparing heard() with a computed level. It is absolute, so a clip whose level
// times volume falls under 0.002 could not be told from silence.
constexpr float kTol = 0.002f;
}

TEST_F(SoundTest, FirstLaunchWritesDefaultsAndHasAMusicSource) {
    // The keys have to be absent before audio() is first called; otherwise the values read below
    // would not prove that the manager wrote them.
    for (const char* key : {K::MUSIC_VOLUME_KEY, K::SFX_VOLUME_KEY, K::VOICES_VOLUME_KEY, K::BGM_ISLOOP_KEY})
        EXPECT_FALSE(prefs().hasKey(key)) << key;
    AudioManager2& a = audio();
    ASSERT_NE(a.bgmSource, nullptr);  // made on first use, it still gets a music source
    // The fallback of -1 is no valid volume, so a key that was not written fails here instead of
    // passing as a default.
    EXPECT_FLOAT_EQ(prefs().getFloat(K::MUSIC_VOLUME_KEY, -1), 0.3f);
    EXPECT_FLOAT_EQ(prefs().getFloat(K::SFX_VOLUME_KEY, -1), 0.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat(K::VOICES_VOLUME_KEY, -1), 0.5f);
    EXPECT_TRUE(a.bgmISLOOP());
    EXPECT_FLOAT_EQ(a.AllSoundValue(), 1.f);
    EXPECT_FLOAT_EQ(a.bgmSource->volume(), 0.3f);
    EXPECT_EQ(AudioManager2::Instance(), &a);
}

TEST_F(SoundTest, LoopFlagIsOnOnlyForExactlyOne) {
    // The flag is stored as a float. 0.5 rules out a test for non-zero, and 1.5 rules out one for
    // "at least 1".
    const std::pair<float, bool> cases[] = {{1.f, true}, {0.f, false}, {0.5f, false}, {1.5f, false}};
    for (auto [stored, on] : cases) {
        prefs().setFloat(K::BGM_ISLOOP_KEY, stored);
        // The value went straight into the preferences, so the getter has to follow the store and
        // not a copy taken when the manager was made.
        EXPECT_EQ(audio().bgmISLOOP(), on) << stored;
    }
}

TEST_F(SoundTest, EffectPlaysAtTheStoredVolume) {
    const float volumes[] = {0.5f, 1.f, 0.25f, 0.f};
    for (float v : volumes) {
        SCOPED_TRACE(v);
        audio().ChangeSFXVolume(v);
        audio().PlaySFX("se_bt_ok", "");
        settle();
        // At v = 0.25 a quarter of the clip's own level is expected; at 0 the effect is silent
        // from the start.
        EXPECT_NEAR(heard(), levelOf("se_bt_ok") * v, kTol);
        runFor(0.2);  // the clip is over
        EXPECT_NEAR(heard(), 0.f, kTol);
    }
    EXPECT_NEAR(prefs().getFloat(K::SFX_VOLUME_KEY), 0.f, 1e-6);
}

TEST_F(SoundTest, MissingOrBrokenClipIsALogLine) {
    // Missing, undecodable, outside the asset folder, or no name: the one line "Not found" for
    // the effect and the voice alike.
    for (const char* name : {"nope", "broken", "../escape", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        audio().PlaySFX(name, "");
        audio().PlayVoiceClip(name);
        settle();
        // Each matching line adds 1, and two are due per name: one from the effect and one from
        // the voice. A plain contains() would already be satisfied by one of them.
        int exact = 0;
        for (const LogLine& line : log.lines()) exact += line.level == LogLevel::Warning && line.text == "Not found";
        EXPECT_EQ(exact, 2);
        EXPECT_NEAR(heard(), 0.f, kTol);
    }
    LogCapture log;
    audio().PlayBGMusic("nope");
    // The typed null pointers select the overloads that take a clip instead of a name.
    audio().PlaySFX(AudioManager2::ClipPtr{}, "");
    audio().PlayBGMusic(AudioManager2::ClipPtr{}, false);
    settle();
    EXPECT_TRUE(log.contains("Not found BGMusic: nope"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Not found"));
    EXPECT_FALSE(audio().bgmSource->isPlaying());
}

TEST_F(SoundTest, AManagerGoneBeforeItsClipArrivesIsNotCalled) {
    audio().PlaySFX("se_bt", "");
    audio().PlayBGMusic("menuTheme");
    // Nothing may settle between the two requests and this line, or the clips would arrive while
    // the manager is still alive.
    destroy(audio().gameObject());
    step();  // the destroy takes effect
    settle();
    step();
    EXPECT_NEAR(heard(), 0.f, kTol);
}

TEST_F(SoundTest, PoolsReuseTheOldestSourceAtTheirLimit) {
    audio().PlaySFX("se_bt", "");
    settle();  // cached from here on, so the next plays happen in one frame
    // Lets the first effect run out, so that it adds nothing to the level measured below.
    runFor(0.2);
    for (int i = 0; i < 7; ++i) audio().PlaySFX("se_bt", "");
    step();
    EXPECT_EQ(audio().audioSourcesSFX.size(), 6u);
    // Six voices sound, not seven: the seventh cut the first off.
    EXPECT_NEAR(heard(), 6 * levelOf("se_bt") * 0.5f, kTol);

    // The voice limit is separate from the effect limit: it caps the voice pool at 2 and leaves
    // maxSfxSources at 6.
    audio().SetAudioSourceVoiceMax(2);
    for (int i = 0; i < 3; ++i) audio().PlayVoiceClip("se_bt");
    settle();
    EXPECT_EQ(audio().audioSourcesVoices.size(), 2u);
    EXPECT_EQ(audio().maxSfxSources, 6);

    LogCapture log;
    // A limit of 0 is raised to 1 with a warning, so the pool keeps one source to play on.
    audio().SetAudioSourceSFXMax(0);
    EXPECT_EQ(audio().maxSfxSources, 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "raised to 1"));
}

TEST_F(SoundTest, MuteAndUnmuteKeepTheStoredVolumes) {
    // Three different volumes, so that channels swapped on the way back from mute would show.
    audio().ChangeBGMusicVolume(0.8f);
    audio().ChangeSFXVolume(0.6f);
    audio().ChangeVoiceVolume(0.4f);
    audio().PlaySFX("se_bt", "");
    settle();
    audio().Mute(true);
    EXPECT_TRUE(audio().IsMute());
    audio().PlaySFX("clickText", "");
    settle();
    EXPECT_NEAR(heard(), 0.f, kTol);
    // The effect started under mute has to end first; the level at the end must come from the new
    // clickText alone.
    runFor(0.2);
    audio().Mute(false);
    EXPECT_FALSE(audio().IsMute());
    EXPECT_FLOAT_EQ(prefs().getFloat(K::MUSIC_VOLUME_KEY), 0.8f);
    EXPECT_FLOAT_EQ(prefs().getFloat(K::SFX_VOLUME_KEY), 0.6f);
    EXPECT_FLOAT_EQ(prefs().getFloat(K::VOICES_VOLUME_KEY), 0.4f);
    EXPECT_FLOAT_EQ(audio().bgmSource->volume(), 0.8f);
    audio().PlaySFX("clickText", "");
    settle();
    EXPECT_NEAR(heard(), levelOf("clickText") * 0.6f, kTol);
}

TEST_F(SoundTest, SwitchesAndMasterVolume) {
    struct Case {
        void (*act)(AudioManager2&);
        float music, sfx, voice;
    };
    // Switching a channel on gives it its default (0.3 for music, 0.5 for effects), not the 0.9 it
    // had before. The master volume sets all three channels: 3 is clamped to 1, and NaN is
    // ignored, which leaves 0.9.
    const Case cases[] = {
        {[](AudioManager2& a) { a.MusicOn(true); }, 0.3f, 0.9f, 0.9f},
        {[](AudioManager2& a) { a.MusicOn(false); }, 0.f, 0.9f, 0.9f},
        {[](AudioManager2& a) { a.EffectOn(true); }, 0.9f, 0.5f, 0.9f},
        {[](AudioManager2& a) { a.EffectOn(false); }, 0.9f, 0.f, 0.9f},
        {[](AudioManager2& a) { a.ChangeMasterVolume(0.7f); }, 0.7f, 0.7f, 0.7f},
        {[](AudioManager2& a) { a.ChangeMasterVolume(3.f); }, 1.f, 1.f, 1.f},
        {[](AudioManager2& a) { a.ChangeMasterVolume(std::nanf("")); }, 0.9f, 0.9f, 0.9f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Every case starts from 0.9, which is neither a default nor a limit, so a channel the
        // action did not touch is recognisable.
        audio().ChangeMasterVolume(0.9f);
        cases[i].act(audio());
        EXPECT_FLOAT_EQ(audio().musicVolume(), cases[i].music);
        EXPECT_FLOAT_EQ(audio().sfxVolume(), cases[i].sfx);
        EXPECT_FLOAT_EQ(audio().voiceVolume(), cases[i].voice);
        // No frame has passed since the action, so the music source must follow the volume at
        // once.
        EXPECT_FLOAT_EQ(audio().bgmSource->volume(), cases[i].music);
    }
    // A master volume of 0 counts as muted even though Mute() was not called.
    audio().ChangeMasterVolume(0.f);
    EXPECT_TRUE(audio().IsMute());
}

class SoundFadeTest : public SoundTest {
protected:
    // Volumes of the music source, one per frame, until the fade has ended.
    std::vector<float> recordFade() {
        std::vector<float> v;
        // The v.empty() test takes one sample even when no fade runs, and the cap of 120 frames
        // ends the loop if a fade never does. Sampling comes before step(), so the first entry is
        // the volume at the call, while the final volume is not recorded and must be read from the
        // source.
        for (int i = 0; i < 120 && (audio().IsFading() || v.empty()); ++i) {
            v.push_back(audio().bgmSource->volume());
            step();
        }
        return v;
    }
};

TEST_F(SoundFadeTest, CrossFadeRunsOverItsDuration) {
    audio().ChangeBGMusicVolume(1.f);
    audio().PlayBGMusic("menuTheme");
    // PlayBGMusic only makes the request. The test yields until no load is pending, and the
    // manager gets the clip when the main queue is drained.
    auto* loader = AudioLoader::current();
    while (loader->pending() > 0) std::this_thread::yield();
    app().mainQueue()->drain();  // delivered here, so the fade starts outside a frame
    ASSERT_TRUE(audio().IsFading());
    EXPECT_EQ(audio().GetBgmClip()->name(), "menuTheme");

    // In from silence: a straight line to full over 0.3 s (18 frames at 60 per second).
    auto in = recordFade();
    // 0.3 s at 60 frames per second is 18 samples; the bounds leave room for a frame or two at the
    // ends.
    ASSERT_GE(in.size(), 17u);
    ASSERT_LE(in.size(), 20u);
    EXPECT_NEAR(in[0], 0.f, 1e-6);
    // Sample 9 of 18 is the middle. One frame changes the volume by about 0.056, so a tolerance of
    // 0.02 catches a shift of a single frame.
    EXPECT_NEAR(in[9], 0.5f, 0.02f);  // half way through, half the volume
    for (size_t i = 1; i < in.size(); ++i) EXPECT_GT(in[i], in[i - 1]);
    EXPECT_FLOAT_EQ(audio().bgmSource->volume(), 1.f);
    EXPECT_NEAR(heard(), levelOf("menuTheme"), kTol);

    // Out from full (not from 0.3 of it), then the new clip comes in.
    audio().PlayBGMusic("gameOver");
    while (loader->pending() > 0) std::this_thread::yield();
    app().mainQueue()->drain();
    auto both = recordFade();
    EXPECT_NEAR(both[0], 1.f, 1e-6);
    // One frame of a straight fade from 1 leaves about 0.94; a fade that started from 0.3 would
    // fail here.
    EXPECT_GT(both[1], 0.9f);
    // Two fades of 0.3 s, one out and one in, make about 36 frames.
    ASSERT_GE(both.size(), 34u);
    ASSERT_LE(both.size(), 40u);
    EXPECT_EQ(audio().GetBgmClip()->name(), "gameOver");
    EXPECT_NEAR(heard(), levelOf("gameOver"), kTol);
    EXPECT_TRUE(audio().bgmSource->loop());
}

TEST_F(SoundTest, TheLatestMusicRequestWins) {
    audio().PlayBGMusic("menuTheme");
    audio().PlayBGMusic("gameOver");
    settle();
    runFor(1.0);
    EXPECT_EQ(audio().GetBgmClip()->name(), "gameOver");  // decoded in any order, asked last

    // Back to a clip while fading away from it: the music returns and stays.
    audio().PlayBGMusic("menuTheme");
    settle();
    runFor(0.4);
    audio().PlayBGMusic("gameOver");
    // 0.1 s is well inside the 0.3 s fade out, so menuTheme is still the clip on the source when
    // it is asked for again. That request has to cancel the change to gameOver and bring the
    // volume back up.
    runFor(0.1);
    audio().PlayBGMusic("menuTheme");
    runFor(1.0);
    EXPECT_EQ(audio().GetBgmClip()->name(), "menuTheme");
    EXPECT_FALSE(audio().IsFading());
    EXPECT_FLOAT_EQ(audio().bgmSource->volume(), 0.3f);

    // A stop during a fade is final.
    audio().PlayBGMusic("gameOver");
    runFor(0.1);
    audio().StopBGM();
    // Longer than both halves of a fade together, so a fade that outlived the stop would have
    // started gameOver by now.
    runFor(1.0);
    EXPECT_FALSE(audio().bgmSource->isPlaying());
    EXPECT_NEAR(heard(), 0.f, kTol);

    // A stop while the clip still decodes wins too.
    audio().PlayBGMusic("se_bt_cancel");
    audio().StopBGM();
    settle();
    runFor(0.5);
    EXPECT_FALSE(audio().bgmSource->isPlaying());
}

TEST_F(SoundTest, SameMusicAgainChangesNothing) {
    audio().PlayBGMusic("menuTheme");
    settle();
    // Lets the first fade in finish, so that IsFading() below can speak only for the second
    // request.
    runFor(0.5);
    // The play position exposes a restart, which would put it back near 0.
    double at = audio().bgmSource->time();
    audio().PlayBGMusic("menuTheme");
    EXPECT_FALSE(audio().IsFading());
    step();
    EXPECT_GT(audio().bgmSource->time(), at);
    EXPECT_FLOAT_EQ(audio().bgmSource->volume(), 0.3f);
}

TEST_F(SoundTest, LoopRanges) {
    audio().PlayBGMusic("menuTheme");
    settle();
    // The position has to pass 0.5 for the (0, 0) check further down; the refused calls in between
    // must not move it either.
    runFor(1.0);
    struct Case {
        float start, end;
        const char* error;  // null: accepted
    };
    const Case refused[] = {
        {5, 5, "Loop end time must be bigger than loop start time"},
        {1.5f, 0.5f, "Loop end time must be bigger than loop start time"},
        {-1, 0.5f, "Loop time must be bigger than 0"},
    };
    for (const Case& c : refused) {
        LogCapture log;
        audio().SetBGMLoop(true, c.start, c.end);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.start << " " << c.end;
        EXPECT_FALSE(audio().loopRoutine.valid());
    }

    // (0, 0) restarts from the top.
    ASSERT_GT(audio().bgmSource->time(), 0.5);
    audio().SetBGMLoop(true, 0, 0);
    EXPECT_LT(audio().bgmSource->time(), 0.05);
    EXPECT_TRUE(audio().bgmSource->loop());

    // A repeating range stays inside itself.
    audio().SetBGMLoop(true, 0.5f, 1.0f);
    // 120 frames are 2 s, or about four passes of the half-second range. The margin of 0.01 s is
    // shorter than a frame (about 0.017 s), so overshooting by a whole frame fails.
    for (int i = 0; i < 120; ++i) {
        step();
        double t = audio().bgmSource->time();
        ASSERT_GE(t, 0.49);
        ASSERT_LE(t, 1.01);
    }
    EXPECT_TRUE(audio().bgmISLOOP());

    // Past the clip's end: logged, and the range still goes ahead.
    {
        LogCapture log;
        audio().SetBGMLoop(true, 1.0f, 5.0f);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Loop time must be bigger than audio clip length"));
        EXPECT_TRUE(audio().loopRoutine.valid());
    }

    // Once: plays the range, then the music stops.
    audio().SetBGMLoop(false, 0.2f, 0.5f);
    EXPECT_FALSE(audio().bgmISLOOP());
    runFor(0.2);
    EXPECT_TRUE(audio().bgmSource->isPlaying());
    runFor(0.2);
    EXPECT_FALSE(audio().bgmSource->isPlaying());
    EXPECT_EQ(audio().GetBgmClip(), nullptr);
}

TEST_F(SoundTest, LoadAllClipsDecodesTheFolder) {
    LogCapture log;
    auto clips = audio().LoadAllClips(AudioChannel::SFX, "");
    EXPECT_EQ(clips.size(), std::size(kClips));  // the broken file is left out
    EXPECT_TRUE(audio().LoadAllClips(AudioChannel::SFX, "../..").empty());
    // This test plays nothing, so the clip can be in the cache only because LoadAllClips put it
    // there.
    EXPECT_NE(audio().CachedClip(AudioChannel::SFX, "se_bt"), nullptr);
}

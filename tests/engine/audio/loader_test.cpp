#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundReader.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestApp.h"

using namespace engine;
using audio_test::AudioApp;
using audio_test::writeSound;

namespace {

struct Answer {
    bool called = false;
    std::shared_ptr<AudioClip> clip;
    std::string error;
};

// Loads through the App's loader, checking the answer never comes inside load().
Answer loadVia(AudioApp& app, const std::string& path, AudioLoader* loader = nullptr) {
    if (!loader) loader = app.app.service<AudioLoader>();
    Answer a;
    loader->load(path, [&a](std::shared_ptr<AudioClip> c, const std::string& e) {
        a.called = true;
        a.clip = std::move(c);
        a.error = e;
    });
    EXPECT_FALSE(a.called) << "answered inside load()";
    // The worker is not timed: wait for it to finish, then the frame delivers.
    while (loader->pending() > 0) std::this_thread::yield();
    app.step();
    EXPECT_TRUE(a.called);
    return a;
}

}  // namespace

TEST(AudioLoader, RefusesBrokenFiles) {
    testing_support::TempDir dir;
    auto file = [&](const std::string& n) { return dir.str() + "/" + n; };
    std::ofstream(file("garbage.wav")) << "this is not a sound file at all, only words\n";
    std::ofstream(file("empty.ogg"));
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    sf_close(sf_open(file("zero.wav").c_str(), SFM_WRITE, &info));
    ASSERT_TRUE(writeSound(file("big.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 48000));
    ASSERT_TRUE(writeSound(file("long.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 8000 * 3));

    struct Case {
        const char* file;
        AudioLoadLimits limits;
        const char* error;
    };
    const Case cases[] = {
        {"missing.mp3", {}, "not found"},
        {"garbage.wav", {}, "not a readable sound file"},
        {"empty.ogg", {}, "empty file"},
        {"zero.wav", {}, "no samples"},
        {"big.wav", {1000, 600}, "over the limit"},
        {"long.flac", {1 << 20, 2.0}, "longer than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AudioApp app;
        LogCapture log;
        AudioLoader loader(app.app.mainQueue(), c.limits);
        Answer a = loadVia(app, file(c.file), &loader);
        EXPECT_EQ(a.clip, nullptr);
        EXPECT_NE(a.error.find(c.error), std::string::npos) << a.error;
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.file));
    }
}

TEST(AudioLoader, DecodesEachFormatToTheMixerRate) {
    testing_support::TempDir dir;
    struct Case {
        const char* file;
        int format;
        int rate;
        int channels;
        double tolerance;  // lossy encoders pad the ends
    };
    const Case cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 0.0},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 0.0001},
        {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 22050, 2, 0.0001},
        {"d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0.01},
        {"e.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.str() + "/" + c.file;
        ASSERT_TRUE(writeSound(path, c.format, c.rate, c.channels, c.rate / 2)) << "libsndfile cannot write it";
        AudioApp app;
        Answer a = loadVia(app, path);
        ASSERT_NE(a.clip, nullptr) << a.error;
        EXPECT_EQ(a.clip->frequency(), 48000);
        EXPECT_EQ(a.clip->name(), std::string(c.file).substr(0, 1));
        EXPECT_NEAR(a.clip->length(), 0.5, c.tolerance + 2.0 / 48000);
        // Something audible came through on both channels.
        int16_t peakL = 0, peakR = 0;
        for (int64_t i = 0; i < a.clip->samples(); ++i) {
            peakL = std::max<int16_t>(peakL, a.clip->data()[2 * i]);
            peakR = std::max<int16_t>(peakR, a.clip->data()[2 * i + 1]);
        }
        EXPECT_GT(peakL, 8000);
        EXPECT_GT(peakR, 8000);
    }
}

TEST(AudioLoader, ClipsOfOtherRatesPlayForTheirLength) {
    testing_support::TempDir dir;
    struct Case {
        int rate;
        float pitch;
        int playingAtFrame;  // last 1/60 s frame still playing
    };
    // 1 s of audio is 60 frames at 1/60 s; twice the rate halves it.
    const Case cases[] = {{48000, 1.f, 59}, {44100, 1.f, 59}, {22050, 1.f, 59}, {44100, 2.f, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, pitch " + std::to_string(c.pitch));
        std::string path = dir.str() + "/s" + std::to_string(c.rate) + ".wav";
        ASSERT_TRUE(writeSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate, 1, c.rate));
        AudioApp app;
        Answer a = loadVia(app, path);
        ASSERT_NE(a.clip, nullptr) << a.error;
        EXPECT_NEAR(static_cast<double>(a.clip->samples()), 48000.0, 2.0);
        auto* s = GameObject::create("s")->addComponent<AudioSource>();
        s->setClip(a.clip);
        s->setPitch(c.pitch);
        s->play();
        app.step(c.playingAtFrame);
        EXPECT_TRUE(s->isPlaying());
        if (c.pitch == 1.f) {
            EXPECT_NEAR(s->time(), c.playingAtFrame / 60.0, 1e-9);
        }
        app.step(2);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST(AudioLoader, PiecesDecodeTheSamplesOfOneStraightRead) {
    testing_support::TempDir dir;
    // A rising tone: a cut landing a few frames off shows up as a mismatch.
    auto chirp = [](int64_t i, int c) {
        const double t = double(i) / 48000;
        return 0.5f * static_cast<float>(std::sin(2 * M_PI * (200 + 300 * t) * t + c));
    };
    struct Case {
        const char* file;
        int format;
        int channels;
    };
    const Case cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2},
        {"d.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2},
        {"e.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},  // not cut: must still come out whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.str() + "/" + c.file;
        ASSERT_TRUE(writeSound(path, c.format, 48000, c.channels, 48000 * 3 + 1234, chirp));
        auto whole = AudioLoader::decode(path, {}, {}, 1);
        ASSERT_NE(whole.clip, nullptr) << whole.error;
        for (int parts : {2, 5}) {
            SCOPED_TRACE(parts);
            LogCapture log;
            auto cut = AudioLoader::decode(path, {}, {}, parts);
            // Falling back to one read would pass the comparison without testing the cuts.
            const bool cutsCleanly = c.format != (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
            EXPECT_TRUE(!cutsCleanly || !log.contains(LogLevel::Info, "does not cut cleanly"));
            ASSERT_NE(cut.clip, nullptr) << cut.error;
            ASSERT_EQ(cut.clip->samples(), whole.clip->samples());
            EXPECT_TRUE(std::equal(whole.clip->data(), whole.clip->data() + 2 * whole.clip->samples(), cut.clip->data()));
        }
        // The length limit holds whatever the count.
        auto limited = AudioLoader::decode(path, {1 << 30, 2.0}, {}, 4);
        EXPECT_EQ(limited.clip, nullptr);
        EXPECT_NE(limited.error.find("longer than the limit"), std::string::npos) << limited.error;
    }

    // A cut-off MP3 still claims its whole length: the last piece ends early, or a cut cannot be
    // reached and the file is read straight. Either way the samples are a straight read's.
    const std::string cutOff = dir.str() + "/cut.mp3";
    ASSERT_TRUE(writeSound(cutOff, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 2, 48000 * 4, chirp));
    std::filesystem::resize_file(cutOff, std::filesystem::file_size(cutOff) * 7 / 10);
    std::string why;
    auto header = SoundReader::open(cutOff, why);
    ASSERT_NE(header, nullptr) << why;
    auto whole = AudioLoader::decode(cutOff, {}, {}, 1);
    ASSERT_NE(whole.clip, nullptr) << whole.error;
    ASSERT_LT(whole.clip->samples(), header->frames());
    for (int parts : {2, 3, 5}) {
        SCOPED_TRACE(parts);
        auto cut = AudioLoader::decode(cutOff, {}, {}, parts);
        ASSERT_NE(cut.clip, nullptr) << cut.error;
        ASSERT_EQ(cut.clip->samples(), whole.clip->samples());
        EXPECT_TRUE(std::equal(whole.clip->data(), whole.clip->data() + 2 * whole.clip->samples(), cut.clip->data()));
    }
}

TEST(AudioLoader, AnswersOnceEachInTheOrderAsked) {
    testing_support::TempDir dir;
    auto file = [&](const std::string& n) { return dir.str() + "/" + n; };
    // The first file is the slowest, so a free worker finishes later files before it.
    ASSERT_TRUE(writeSound(file("long.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 44100 * 20));
    ASSERT_TRUE(writeSound(file("short.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 4800));
    std::ofstream(file("garbage.wav")) << "not sound\n";
    const std::vector<std::pair<std::string, bool>> asked = {
        {"long.mp3", true}, {"short.wav", true}, {"missing.wav", false}, {"garbage.wav", false}, {"short.wav", true}};

    AudioApp app;
    LogCapture log;
    AudioLoader loader(app.app.mainQueue(), {}, 3);
    std::vector<std::pair<size_t, bool>> answers;
    for (size_t i = 0; i < asked.size(); ++i)
        loader.load(file(asked[i].first), [&answers, i](std::shared_ptr<AudioClip> c, const std::string&) {
            answers.emplace_back(i, c != nullptr);
        });
    while (loader.pending() > 0) std::this_thread::yield();
    app.step(2);
    ASSERT_EQ(answers.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(answers[i].first, i);
        EXPECT_EQ(answers[i].second, asked[i].second) << asked[i].first;
    }
}

// MP3 is read by libmpg123 alone; its samples are the ones libsndfile's own MP3 reading gave, as
// int16 for a song at the mixer's rate and as floats for one that is resampled.
TEST(SoundReader, Mp3SamplesAreWhatLibsndfileRead) {
    testing_support::TempDir dir;
    for (int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        const std::string path = dir.str() + "/s" + std::to_string(rate) + ".mp3";
        ASSERT_TRUE(writeSound(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, 2, rate * 2));
        SF_INFO info{};
        SNDFILE* ref = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(ref, nullptr);
        sf_command(ref, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        std::string why;
        auto mine = SoundReader::open(path, why);
        ASSERT_NE(mine, nullptr) << why;
        EXPECT_EQ(mine->rate(), rate);
        EXPECT_EQ(mine->frames(), info.frames);
        std::vector<int16_t> a(2 * 4096), b(2 * 4096);
        std::vector<float> fa(2 * 4096), fb(2 * 4096);
        int64_t total = 0;
        for (;;) {
            const bool floats = rate != 48000;
            const int64_t got = floats ? mine->readFloat(fa.data(), 4096) : mine->readShort(a.data(), 4096);
            const int64_t want = floats ? sf_readf_float(ref, fb.data(), 4096) : sf_readf_short(ref, b.data(), 4096);
            ASSERT_EQ(got, want) << "at frame " << total;
            if (got <= 0) break;
            if (floats)
                ASSERT_TRUE(std::equal(fa.begin(), fa.begin() + 2 * got, fb.begin())) << "at frame " << total;
            else
                ASSERT_TRUE(std::equal(a.begin(), a.begin() + 2 * got, b.begin())) << "at frame " << total;
            total += got;
        }
        sf_close(ref);
        EXPECT_EQ(total, info.frames);
    }
}

namespace {

// Everything a mixer plays of `clip` in 256-frame calls, with the voice moved, re-pitched or
// paused at given calls; the voice's state and position after each call too.
std::vector<float> playThrough(const std::shared_ptr<AudioClip>& clip, const std::vector<std::function<void(Mixer&, Mixer::VoiceId, int)>>& steps,
                               int calls) {
    Mixer mixer;
    const Mixer::VoiceId id = mixer.addVoice();
    mixer.setClip(id, clip);
    mixer.play(id);
    std::vector<float> heard;
    std::vector<float> buffer(2 * 256);
    for (int call = 0; call < calls; ++call) {
        for (const auto& step : steps) step(mixer, id, call);
        mixer.mix(buffer.data(), 256);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
        heard.push_back(static_cast<float>(mixer.position(id)));
        heard.push_back(static_cast<float>(mixer.state(id)));
    }
    return heard;
}

}  // namespace

// A song's track streamed from its compressed bytes plays exactly what the whole decode plays:
// straight through to its end, across seeks far ahead and back, at another pitch and through a
// pause; its length is the whole decode's, so the song ends on the same frame.
TEST(AudioLoader, AStreamedTrackPlaysTheSamplesOfTheWholeDecode) {
    AudioApp app;
    const std::string path = ::testing::TempDir() + "/streamed_track_" + std::to_string(::getpid()) + ".mp3";
    const int64_t frames = 12 * 48000;
    ASSERT_TRUE(writeSound(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 2, frames, [](int64_t i, int c) {
        return 0.3f * static_cast<float>(std::sin(2 * M_PI * (220.0 + 0.01 * double(i)) * double(i) / 48000 + c));
    }));
    const AudioLoader::Result whole = AudioLoader::decode(path, {});
    const AudioLoader::Result streamed = AudioLoader::decodeStreamed(path, {});
    ASSERT_TRUE(whole.clip && streamed.clip) << whole.error << streamed.error;
    ASSERT_NE(streamed.clip->stream(), nullptr);
    EXPECT_EQ(streamed.clip->samples(), whole.clip->samples());
    struct Case {
        const char* name;
        std::vector<std::function<void(Mixer&, Mixer::VoiceId, int)>> steps;
    };
    const int toEnd = static_cast<int>(whole.clip->samples() / 256) + 4;
    const Case cases[] = {
        {"straight to the end", {}},
        {"a seek far ahead, then back", {[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 40) m.setPosition(id, 9.5 * 48000 + 0.25);
             if (call == 90) m.setPosition(id, 1.0 * 48000);
         }}},
        {"another pitch", {[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 10) m.setPitch(id, 1.37f);
         }}},
        {"a pause", {[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 30) m.pause(id);
             if (call == 60) m.unPause(id);
         }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(playThrough(whole.clip, c.steps, toEnd) == playThrough(streamed.clip, c.steps, toEnd));
    }
}

// Streaming raises the length a track may have; the header checks still hold, under the stream
// limits, and a track that cannot stream is decoded whole under the usual ones.
TEST(AudioLoader, StreamedTracksHaveLimitsOfTheirOwn) {
    const std::string mp3 = ::testing::TempDir() + "/stream_limits_" + std::to_string(::getpid()) + ".mp3";
    const std::string wav = ::testing::TempDir() + "/stream_limits_44k_" + std::to_string(::getpid()) + ".wav";
    ASSERT_TRUE(writeSound(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 2, 6 * 48000));
    ASSERT_TRUE(writeSound(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 6 * 44100));
    struct Case {
        const char* name;
        const std::string& path;
        double maxSeconds, maxStreamSeconds;
        int64_t maxStreamBytes;
        bool plays, streams;
    };
    const Case cases[] = {
        {"longer than a whole decode may be", mp3, 4, 60, 1 << 26, true, true},
        {"longer than a stream may be", mp3, 4, 5, 1 << 26, false, false},
        {"more bytes than a stream may hold", mp3, 60, 60, 1000, false, false},
        {"another rate: decoded whole", wav, 60, 60, 1 << 26, true, false},
        {"another rate, too long for a whole decode", wav, 4, 60, 1 << 26, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioLoader::Limits limits;
        limits.maxSeconds = c.maxSeconds;
        limits.maxStreamSeconds = c.maxStreamSeconds;
        limits.maxStreamFileBytes = c.maxStreamBytes;
        const AudioLoader::Result r = AudioLoader::decodeStreamed(c.path, limits);
        EXPECT_EQ(r.clip != nullptr, c.plays) << r.error;
        if (r.clip) {
            EXPECT_EQ(r.clip->stream() != nullptr, c.streams);
        }
    }
}

// Looping music streamed from its compressed bytes plays what the whole decode plays looped,
// round after round, with a window far shorter than the track: across the wrap at 1:1 and at
// another pitch, after a seek just before the end, through a pause, under a loop range (one
// shorter than the window too) and when the loop is turned off part way, which ends the track.
TEST(AudioLoader, AStreamedLoopPlaysTheWholeDecodeLooped) {
    AudioApp app;
    const std::string path = ::testing::TempDir() + "/streamed_loop_" + std::to_string(::getpid()) + ".flac";
    const int64_t frames = 3 * 48000 + 123;
    ASSERT_TRUE(writeSound(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, frames, [](int64_t i, int c) {
        return 0.3f * static_cast<float>(std::sin(2 * M_PI * (180.0 + 0.02 * double(i)) * double(i) / 48000 + c));
    }));
    const AudioLoader::Result whole = AudioLoader::decode(path, {});
    ASSERT_TRUE(whole.clip) << whole.error;
    using Steps = std::vector<std::function<void(Mixer&, Mixer::VoiceId, int)>>;
    const auto looped = [](Steps more) {
        more.insert(more.begin(), [](Mixer& m, Mixer::VoiceId id, int call) {
            if (call == 0) m.setLoop(id, true);
        });
        return more;
    };
    const int rounds = static_cast<int>(3 * frames / 256) + 20;  // three wraps and a bit
    struct Case {
        const char* name;
        ClipStream::Window window;
        Steps steps;
        bool ends;
        bool seeks;  // the window starts again somewhere else
    };
    const ClipStream::Window small{48000 / 2, 48000 / 8};
    const Case cases[] = {
        {"round and round", small, looped({}), false, false},
        {"the default window", {}, looped({}), false, false},
        {"another pitch across the wrap", small, looped({[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 5) m.setPitch(id, 1.37f);
         }}), false, false},
        {"a seek just before the end wraps", small, looped({[&](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 50) m.setPosition(id, double(frames - 300) + 0.5);
             if (call == 300) m.setPosition(id, double(frames - 1));
         }}), false, true},
        {"a pause across the wrap", small, looped({[&](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 560) m.pause(id);
             if (call == 600) m.unPause(id);
         }}), false, false},
        {"a loop range", small, looped({[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 1) m.setLoopRange(id, 30000, 100000);
         }}), false, false},
        {"a loop range shorter than the window", small, looped({[](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 1) m.setLoopRange(id, 10000, 15000);
         }}), false, true},
        {"the loop turned off in the second round", small, looped({[&](Mixer& m, Mixer::VoiceId id, int call) {
             if (call == 700) m.setLoop(id, false);
         }}), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioLoader::Result streamed = AudioLoader::decodeStreamed(path, {}, {}, c.window);
        ASSERT_TRUE(streamed.clip && streamed.clip->stream()) << streamed.error;
        const std::vector<float> heard = playThrough(streamed.clip, c.steps, rounds);
        EXPECT_TRUE(playThrough(whole.clip, c.steps, rounds) == heard);
        // Each call ends on the voice's position and state.
        EXPECT_EQ(heard.back() == static_cast<float>(Mixer::State::Stopped), c.ends);
        // The start is decoded again ahead of each wrap: only a seek starts the window over.
        if (!c.seeks) {
            EXPECT_EQ(streamed.clip->stream()->restarts(), 0u);
        }
        // A small window is all that is held decoded, never the track.
        if (c.window.ahead < frames / 2) {
            EXPECT_LT(streamed.clip->stream()->heldBytes(), whole.clip->bytes() / 2);
        }
    }
}

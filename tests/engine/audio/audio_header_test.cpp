#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>

#include "engine/audio/AudioLoader.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

void le(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A PCM WAV whose header says what the case wants, followed by `payload` bytes of quiet.
void forgeWav(const std::string& path, uint32_t rate, uint16_t channels, uint32_t payload) {
    std::ofstream out(path, std::ios::binary);
    const uint16_t bits = 16;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    out << "RIFF";
    le(out, 36 + payload, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, channels, 2);
    le(out, rate, 4);
    le(out, rate * align, 4);
    le(out, align, 2);
    le(out, bits, 2);
    out << "data";
    le(out, payload, 4);
    for (uint32_t i = 0; i < payload; ++i) out.put(0);
}

}  // namespace

// What a header claims is bounded before anything is allocated for it: a forged rate or channel
// count is refused at once with its reason, where it used to reserve gigabytes (and, on the
// worker, end the game).
TEST(AudioHeader, ClaimsOutsideTheLimitsAreRefusedBeforeDecoding) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        uint32_t rate;
        uint16_t channels;
        uint32_t payload;
        const char* error;  // null: decodes
    };
    const Case cases[] = {
        {"one-hertz.wav", 1, 1, 100 * 1024, "sample rate of 1 Hz"},
        {"slow.wav", 3999, 1, 8000, "sample rate of 3999 Hz"},
        {"fast.wav", 1000000, 2, 8000, "sample rate of 1000000 Hz"},
        {"many-channels.wav", 48000, 200, 200 * 2 * 16, "200 channels"},
        {"lowest.wav", 4000, 1, 8000, nullptr},
        {"plain.wav", 44100, 2, 44100 * 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.str() + "/" + c.name;
        forgeWav(path, c.rate, c.channels, c.payload);
        auto r = AudioLoader::decode(path, {});
        if (!c.error) {
            ASSERT_NE(r.clip, nullptr) << r.error;
            EXPECT_GT(r.clip->length(), 0.5);
            continue;
        }
        EXPECT_EQ(r.clip, nullptr);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(AudioHeader, FrameCountsAreCheckedWithoutOverflow) {
    const AudioLoadLimits limits;  // 600 s
    struct Case {
        int rate, channels;
        int64_t frames;
        bool ok;
    };
    const Case cases[] = {
        {48000, 2, 48000LL * 600, true},
        {48000, 2, 48000LL * 601, false},
        {4000, 1, 4000LL * 599, true},
        {4000, 1, 4000LL * 601, false},
        {4000, 1, std::numeric_limits<int64_t>::max() / 2, false},  // times 48000 would overflow
        {44100, 2, -1, true},                                          // unknown length
        {0, 2, 100, false},
        {48000, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.frames) + " frames");
        EXPECT_EQ(AudioLoader::checkHeader(c.rate, c.channels, c.frames, limits).empty(), c.ok);
    }
}

// The refusal names the claimed length and the limit with their decimals, so a track just over
// the limit does not read as being at it.
TEST(AudioHeader, TooLongNamesBothFiguresWithTheirDecimals) {
    struct Case {
        double limit;
        int rate;
        int64_t frames;
        const char* text;
    };
    const Case cases[] = {
        {600, 48000, 48000LL * 600 + 24000, "the header claims 600.5 s, longer than the limit of 600 s"},
        {600, 44100, 44100LL * 600 + 1, "the header claims 600.001 s"},  // 600.0000227 s, rounded up
        {600, 44100, 44100LL * 601, "the header claims 601 s, longer than the limit of 600 s"},
        {90.25, 48000, 48000LL * 91, "the header claims 91 s, longer than the limit of 90.25 s"},
    };
    for (const Case& c : cases) {
        AudioLoadLimits limits;
        limits.maxSeconds = c.limit;
        const std::string got = AudioLoader::checkHeader(c.rate, 2, c.frames, limits);
        EXPECT_EQ(got.rfind(c.text, 0), 0u) << got;
    }
}

// Whatever a decoder throws, the job answers once as a failed load with a log line, and the
// worker goes on with the next job.
TEST(AudioHeader, AThrowingDecoderIsAFailedLoadNotACrash) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* error;
    };
    const Case cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, "out of memory"},
        {"runtime_error", [] { throw std::runtime_error("broken frame"); }, "broken frame"},
        {"not an exception", [] { throw 42; }, "decoder failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_test::AudioApp app;
        LogCapture log;
        auto decoder = [&c](const std::string& path, const AudioLoadLimits&, const std::string& name) {
            if (path == "throws") c.fail();
            return AudioLoader::Result{std::make_shared<AudioClip>(name, std::vector<int16_t>(96, 0)), {}};
        };
        AudioLoader loader(app.app.mainQueue(), {}, 1, decoder);
        int answers = 0;
        std::string error;
        bool secondLoaded = false;
        loader.load("throws", [&](std::shared_ptr<AudioClip> clip, const std::string& e) {
            ++answers;
            EXPECT_EQ(clip, nullptr);
            error = e;
        });
        loader.load("fine", [&](std::shared_ptr<AudioClip> clip, const std::string&) { secondLoaded = clip != nullptr; });
        while (loader.pending() > 0) std::this_thread::yield();
        app.step();
        EXPECT_EQ(answers, 1);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot load throws"));
        EXPECT_TRUE(secondLoaded);
    }
}

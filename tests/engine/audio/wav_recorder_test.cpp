#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavRecorder.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestApp.h"

namespace {

// The file holds every frame the headless device mixed, each sample the clip sample it came
// from, and libsndfile reads it as 48 kHz stereo 16-bit PCM.
TEST(WavRecorder, WritesTheMixSampleForSample) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/out.wav";
    std::string why;
    std::shared_ptr<engine::WavRecorder> recorder = engine::WavRecorder::open(path, why);
    ASSERT_TRUE(recorder) << why;

    audio_test::AudioApp a;
    a.device->setRecorder(recorder);
    // Full scale both ways and a ramp, so clamping and rounding are both seen.
    auto clip = audio_test::makeClip(
        3000, [](int64_t i) { return static_cast<int16_t>(i % 2 ? 32767 : -32768); },
        [](int64_t i) { return static_cast<int16_t>(i * 7 - 10000); });
    auto* source = engine::GameObject::create("source")->addComponent<engine::AudioSource>();
    source->setClip(clip);
    source->play();
    a.step(10);  // 8000 frames: the clip, then silence
    ASSERT_TRUE(recorder->finish(why)) << why;
    ASSERT_EQ(recorder->frames(), 8000);

    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_TRUE(f);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(info.frames, 8000);
    std::vector<short> got(16000);
    ASSERT_EQ(sf_readf_short(f, got.data(), 8000), 8000);
    sf_close(f);

    const auto& mixed = a.out();
    ASSERT_EQ(mixed.size(), got.size());
    // The clip starts on the first mixed frame of the step it was played in.
    int64_t start = -1;
    for (size_t i = 0; i < got.size(); i += 2)
        if (got[i] != 0) {
            start = static_cast<int64_t>(i / 2);
            break;
        }
    ASSERT_GE(start, 0);
    for (int64_t k = 0; k < 3000; ++k) {
        ASSERT_EQ(got[static_cast<size_t>(2 * (start + k))], k % 2 ? 32767 : -32768) << k;
        ASSERT_EQ(got[static_cast<size_t>(2 * (start + k) + 1)], k * 7 - 10000) << k;
    }
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], static_cast<short>(std::lround(std::fmax(-1.f, std::fmin(mixed[i], 32767.f / 32768.f)) * 32768.f)))
            << i;
}

// A run cut short (the recorder dropped unfinished) leaves neither the file nor its temporary.
TEST(WavRecorder, UnfinishedLeavesNothing) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/out.wav";
    std::string why;
    {
        auto recorder = engine::WavRecorder::open(path, why);
        ASSERT_TRUE(recorder) << why;
        std::vector<float> frames(200, 0.5f);
        recorder->write(frames.data(), 100);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace

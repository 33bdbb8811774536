/*
 * Times mixing and decoding on synthetic tones: eight looping sources go straight through the
 * Mixer without stepping the App, and a three-minute stereo file goes through AudioLoader. The
 * song file is written to the temp folder before timing starts, or reused when it is already
 * there. A format that libsndfile cannot write ends as a skipped benchmark.
 */
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> toneClip(double seconds, double hz) {
    int64_t n = static_cast<int64_t>(seconds * 48000);
    // Interleaved stereo at 48 kHz with the same sample in both channels: 10 s makes 480000
    // frames, so 960000 values.
    std::vector<int16_t> d(static_cast<size_t>(2 * n));
    for (int64_t i = 0; i < n; ++i)
        d[2 * i] = d[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * double(i) / 48000));
    return std::make_shared<AudioClip>("tone", std::move(d));
}

// Mixing one second of audio (48000 frames in 1024-frame buffers) with 8 playing sources,
// half of them at a changed rate.
void BM_MixOneSecondEightSources(benchmark::State& state) {
    App app;
    auto mixer = std::make_shared<Mixer>();
    app.setService<Mixer>(mixer);
    auto clip = toneClip(10, 440);
    for (int i = 0; i < 8; ++i) {
        auto* s = GameObject::create("s")->addComponent<AudioSource>();
        s->setClip(clip);
        // One iteration consumes about a second and the clip lasts ten, so without looping the
        // sources would run out and later iterations would mix no sound.
        s->setLoop(true);
        if (i % 2) s->setPitch(1.0f + 0.01f * i);
        s->play();
    }
    std::vector<float> buf(2 * 1024);
    for (auto _ : state) {
        // 48000 is not a multiple of 1024, so this makes 47 calls and mixes 48128 frames.
        for (int f = 0; f < 48000; f += 1024) mixer->mix(buf.data(), 1024);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_MixOneSecondEightSources)->Unit(benchmark::kMicrosecond);

// A 3-minute stereo song written once by the bench, decoded to a clip.
std::string songFile(int format, const char* ext, int rate) {
    auto path = (std::filesystem::temp_directory_path() / (std::string("ballad-audio-bench.") + ext)).string();
    // The name carries only the extension and an existing file is returned as it is, so each
    // extension has to keep to one format and rate, and a changed tone needs the old file removed.
    if (std::filesystem::exists(path)) return path;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<float> buf(2 * 4096);
    for (int64_t at = 0, n = int64_t(180) * rate; at < n; at += 4096) {
        for (int i = 0; i < 4096; ++i) {
            double t = double(at + i) / rate;
            buf[2 * i] = 0.3f * float(std::sin(2 * M_PI * 220 * t));
            buf[2 * i + 1] = 0.3f * float(std::sin(2 * M_PI * 330 * t));
        }
        // The last block is cut short: at 44100 Hz the 7938000 frames are 1937 full blocks and one
        // of 4048.
        sf_writef_float(f, buf.data(), std::min<int64_t>(4096, n - at));
    }
    sf_close(f);
    return path;
}

void decodeBench(benchmark::State& state, int format, const char* ext, int rate) {
    std::string path = songFile(format, ext, rate);
    if (path.empty()) {
        state.SkipWithError("libsndfile cannot write this format");
        return;
    }
    for (auto _ : state) {
        auto r = AudioLoader::decode(path, {});
        if (!r.clip) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.clip);
    }
}
void BM_Decode3MinWav44k(benchmark::State& s) { decodeBench(s, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav", 44100); }
void BM_Decode3MinMp3_44k(benchmark::State& s) {
    decodeBench(s, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "mp3", 44100);
}
BENCHMARK(BM_Decode3MinWav44k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Decode3MinMp3_44k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

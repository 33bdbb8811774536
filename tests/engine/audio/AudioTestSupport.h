/*
 * Shared helpers for the audio tests: one writes real sound files to disk, one builds stereo clips
 * in memory, and AudioApp runs an engine whose headless device records the mix. A test typically
 * makes a clip, plays it through the mixer, steps frames and inspects the captured samples.
 */
#pragma once
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace audio_test {

// Writes `frames` frames of sine (or of `sample(i, channel)`) through libsndfile.
inline bool writeSound(const std::string& path, int format, int rate, int channels, int64_t frames,
                       std::function<float(int64_t, int)> sample = {}) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    // Rejects combinations of container, encoding, rate and channels that this libsndfile cannot
    // write, before a file is created.
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // Samples are interleaved: in stereo, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
    std::vector<float> buf(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buf[static_cast<size_t>(i * channels + c)] =
                sample ? sample(i, c) : 0.4f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(i) / rate));
    sf_writef_float(f, buf.data(), frames);
    sf_close(f);
    return true;
}

// A clip whose every frame holds `left`/`right` as given per frame index.
inline std::shared_ptr<engine::AudioClip> makeClip(int64_t frames, std::function<int16_t(int64_t)> left,
                                                   std::function<int16_t(int64_t)> right) {
    // Two samples per frame, left then right, so 100 frames need 200 values.
    std::vector<int16_t> d(static_cast<size_t>(frames * 2));
    for (int64_t i = 0; i < frames; ++i) {
        d[static_cast<size_t>(2 * i)] = left(i);
        d[static_cast<size_t>(2 * i + 1)] = right(i);
    }
    return std::make_shared<engine::AudioClip>("test", std::move(d));
}

// An App with the headless device capturing what it mixes.
struct AudioApp {
    engine::App app;
    // Borrowed from the app's services, so neither pointer may be used after the AudioApp is gone.
    engine::HeadlessAudioDevice* device = nullptr;
    engine::Mixer* mixer = nullptr;

    AudioApp() {
        engine::AudioConfig c;
        // Must be set before installAudio, which receives the config; the services are looked up
        // only after that call.
        c.capture = true;
        engine::installAudio(app, c);
        device = app.service<engine::HeadlessAudioDevice>();
        mixer = app.service<engine::Mixer>();
    }
    void step(int frames = 1) { app.runFrames(frames); }
    const std::vector<float>& out() const { return device->captured(); }
};

}  // namespace audio_test

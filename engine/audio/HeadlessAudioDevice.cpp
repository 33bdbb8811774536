/*
 * Turns the time of each step into a whole number of frames, has the mixer produce them in chunks
 * of at most 4096, and hands each chunk to the recorder if one is set.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <cmath>

namespace engine {

HeadlessAudioDevice::HeadlessAudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

double HeadlessAudioDevice::playbackPosition() { return static_cast<double>(mixer_->clock()); }

void HeadlessAudioDevice::frame(double unscaledDt) { advance(unscaledDt); }

void HeadlessAudioDevice::advance(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    elapsedFrames_ += seconds * Mixer::kSampleRate;
    // Rounding the running total, not each step, keeps fractions from being lost: steps of 1/144 s
    // (333.33 frames) mix 333, 334, then 333, exactly 1000 after three.
    int64_t target = std::llround(elapsedFrames_);
    int64_t frames = target - mixedFrames_;
    if (frames <= 0) return;
    mixedFrames_ = target;
    constexpr int64_t kChunk = 4096;
    while (frames > 0) {
        int n = static_cast<int>(std::min(frames, kChunk));
        float* out;
        if (capture_) {
            size_t at = captured_.size();
            captured_.resize(at + 2 * static_cast<size_t>(n));
            out = captured_.data() + at;
        } else {
            scratch_.resize(2 * static_cast<size_t>(n));
            out = scratch_.data();
        }
        mixer_->mix(out, n);
        if (recorder_) recorder_->write(out, n);
        frames -= n;
    }
}

}  // namespace engine

/*
 * Estimates which frame is being heard from the times of device callbacks. onCallback derives the
 * origin and counts mixed frames; position extrapolates from that origin and eases its last output
 * toward the result. One mutex covers both, so they can run on different threads.
 */
#include "engine/audio/AudioClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClock::AudioClock(double sampleRate, double latencyFrames)
    : rate_(sampleRate > 0 ? sampleRate : 48000.0), latency_(std::max(0.0, latencyFrames)) {}

void AudioClock::setLatency(double frames) {
    std::lock_guard lock(mutex_);
    latency_ = std::isfinite(frames) ? std::max(0.0, frames) : 0.0;
}

int64_t AudioClock::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixed_;
}

void AudioClock::reset() {
    std::lock_guard lock(mutex_);
    mixed_ = 0;
    haveOrigin_ = haveOut_ = false;
    origin_ = out_ = outTime_ = lastCallback_ = 0;
}

void AudioClock::onCallback(double now, int64_t frames) {
    std::lock_guard lock(mutex_);
    // What is heard as this buffer is asked for: everything before it, less the queue ahead.
    double heard = static_cast<double>(mixed_) - latency_;
    if (heard >= 0) {
        // With 4800 frames mixed, latency 960 and 48000 Hz, 3840 are heard, so frame 0 sounded
        // 0.08 s before now.
        double origin = now - heard / rate_;
        if (!haveOrigin_ || origin < origin_ || origin - origin_ > kResync) {
            origin_ = origin;
        } else {
            // Callbacks 0.01 s apart let the origin move later by at most 2 microseconds each.
            origin_ = std::min(origin, origin_ + kDrift * std::max(0.0, now - lastCallback_));
        }
        haveOrigin_ = true;
    }
    lastCallback_ = now;
    // Added last, since the buffer being asked for is not heard yet.
    mixed_ += std::max<int64_t>(0, frames);
}

double AudioClock::position(double now) {
    std::lock_guard lock(mutex_);
    if (!haveOrigin_) return 0.0;
    double target = std::min((now - origin_) * rate_, static_cast<double>(mixed_));
    if (!haveOut_) {
        haveOut_ = true;
        out_ = std::max(0.0, target);
        outTime_ = now;
        return out_;
    }
    double dt = std::max(0.0, now - outTime_);
    double predicted = out_ + dt * rate_;
    // For dt 0.01 s at 48000 Hz the prediction adds 480 frames and the correction is at most 48.
    double step = kSlew * dt * rate_;
    double next = predicted + std::clamp(target - predicted, -step, step);
    next = std::min(next, static_cast<double>(mixed_));
    if (next > out_) out_ = next;
    outTime_ = std::max(outTime_, now);
    return out_;
}

}  // namespace engine

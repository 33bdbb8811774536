#pragma once
#include <cstdint>
#include <mutex>

namespace engine {

// The heard position of a pull device that only reports at its callbacks. Between callbacks the
// position runs on the real clock; it follows the earliest-arriving callbacks (late wake-ups say
// nothing about the device), is slewed rather than stepped toward them, never runs backward and
// never passes what was mixed.
class AudioClock {
public:
    // latencyFrames: frames between the end of what a callback is handed and what is heard then.
    explicit AudioClock(double sampleRate = 48000.0, double latencyFrames = 0.0);

    // The device asked for `frames` at real time `now` (seconds, any origin).
    void onCallback(double now, int64_t frames);
    // Heard frame at real time `now`.
    double position(double now);

    void setLatency(double frames);
    int64_t mixedFrames() const;
    void reset();

    // Correction speed, as a fraction of playback speed.
    static constexpr double kSlew = 0.1;
    // How fast the origin may move later when callbacks keep arriving late (seconds per second).
    static constexpr double kDrift = 0.0002;
    // A gap this large (an underrun, a paused device) moves the origin at once.
    static constexpr double kResync = 0.05;

private:
    mutable std::mutex mutex_;
    double rate_;
    double latency_;
    int64_t mixed_ = 0;
    bool haveOrigin_ = false;
    double origin_ = 0;          // real time at which frame 0 was heard
    double lastCallback_ = 0;
    bool haveOut_ = false;
    double out_ = 0;
    double outTime_ = 0;
};

}  // namespace engine

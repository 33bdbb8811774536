#pragma once

namespace engine {

// What a backend's sound output does for the mixer.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* kind() const = 0;
    // The mixer frame being heard now (latency removed), fractional.
    virtual double playbackPosition() = 0;
    // Once per App frame, in the audio phase, with the frame's unscaled step.
    virtual void frame(double unscaledDt) = 0;
};

}  // namespace engine

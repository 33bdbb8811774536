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
    // The game is quitting: silent at once, and what the output still holds is dropped rather
    // than waited out. Nothing is heard after this.
    virtual void stop() {}
};

}  // namespace engine

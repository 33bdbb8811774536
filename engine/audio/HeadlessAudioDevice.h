#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavRecorder.h"

namespace engine {

// Mixes exactly the frames each App step covers, so positions are exact and repeatable. The
// output can be kept for tests to read.
class HeadlessAudioDevice : public AudioDevice {
public:
    explicit HeadlessAudioDevice(std::shared_ptr<Mixer> mixer);

    const char* kind() const override { return "headless"; }
    double playbackPosition() override;
    void frame(double unscaledDt) override;

    // Mixes the frames for `seconds` more of virtual time.
    void advance(double seconds);
    void setCapture(bool capture) { capture_ = capture; }
    // Interleaved stereo of everything mixed while capturing.
    const std::vector<float>& captured() const { return captured_; }
    void clearCapture() { captured_.clear(); }
    // Everything mixed from now on also goes to `recorder` (null: no more).
    void setRecorder(std::shared_ptr<WavRecorder> recorder) { recorder_ = std::move(recorder); }

private:
    std::shared_ptr<Mixer> mixer_;
    // Whole time kept in frames so 1/60 s steps never drift.
    double elapsedFrames_ = 0;
    int64_t mixedFrames_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    std::vector<float> scratch_;
    std::shared_ptr<WavRecorder> recorder_;
};

}  // namespace engine

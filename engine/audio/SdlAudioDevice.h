#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClock.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// SDL's audio device pulling float stereo from the mixer on SDL's audio thread.
class SdlAudioDevice : public AudioDevice {
public:
    // Null with `why` set when SDL has no audio output to give.
    static std::unique_ptr<SdlAudioDevice> open(std::shared_ptr<Mixer> mixer, int bufferFrames, std::string& why);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* kind() const override { return "sdl"; }
    double playbackPosition() override;
    void frame(double) override {}

    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioDevice(std::shared_ptr<Mixer> mixer);
    static void callback(void* self, uint8_t* stream, int len);
    double now() const;

    std::shared_ptr<Mixer> mixer_;
    AudioClock clock_;
    uint32_t device_ = 0;
    int bufferFrames_ = 0;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace engine

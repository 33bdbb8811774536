#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioClock.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// SDL's audio device pulling float stereo from the mixer on SDL's audio thread. It asks for
// small buffers and takes the next larger size when the device refuses one or keeps starving
// (callbacks arriving later than the buffer lasts); each size granted is logged. The heard
// position counts the buffer being filled and the one queued in the device ahead of it.
class SdlAudioDevice : public AudioDevice {
public:
    // Sizes tried, smallest first, from the one asked for.
    static constexpr int kSmallestBuffer = 256;
    static constexpr int kLargestBuffer = 4096;
    // Buffers queued between a callback and the speaker besides the one it fills: SDL's own
    // drivers keep one more period (ALSA's second period, PulseAudio's target length).
    static constexpr int kQueuedBuffers = 1;
    // A callback later than this many buffer lengths after the one before counts as a starve;
    // this many starves within kStarveWindow seconds move to the next size.
    static constexpr double kStarveGap = 2.0;
    static constexpr int kStarvesToGrow = 4;
    static constexpr double kStarveWindow = 2.0;

    // Null with `why` set when SDL has no audio output to give.
    static std::unique_ptr<SdlAudioDevice> open(std::shared_ptr<Mixer> mixer, int bufferFrames, std::string& why);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* kind() const override { return "sdl"; }
    double playbackPosition() override;
    // Moves to a larger buffer once the device has starved too often.
    void frame(double) override;
    // Pauses the device (no callback runs after, so the mixer may go) and closes it on a thread of
    // its own: SDL sleeps out two buffers of drain in the close, which the game's quitting need
    // not wait for. Joined by the destructor.
    void stop() override;

    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioDevice(std::shared_ptr<Mixer> mixer);
    // Opens the first size from `frames` up that the device grants.
    bool openAt(int frames, std::string& why);
    void close();
    static void callback(void* self, uint8_t* stream, int len);
    double now() const;

    std::shared_ptr<Mixer> mixer_;
    AudioClock clock_;
    uint32_t device_ = 0;
    std::thread closing_;  // the close stop() left running
    int bufferFrames_ = 0;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
    // Audio thread only, but for the count the main thread reads.
    double lastCallback_ = -1;
    double starveWindowStart_ = 0;
    std::atomic<int> starves_{0};
};

}  // namespace engine

#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClock.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace engine {

// The sound server's own output: float stereo streamed to the PulseAudio server, the mixer mixing
// straight into each write request on the server connection's thread. The server is told to ask
// for one buffer at a time with two queued, so its thread wakes once a buffer (SDL's driver leaves
// the request size to the server, which wakes it four times a buffer). Underruns the server
// reports move to the next larger buffer, as SDL's device does on starving; each size granted is
// logged. The heard position counts the same two buffers as SDL's device.
class PulseAudioDevice : public AudioDevice {
public:
    static constexpr int kSmallestBuffer = 256;
    static constexpr int kLargestBuffer = 4096;
    // Buffers the server keeps queued: the target length.
    static constexpr int kQueuedBuffers = 2;
    // How long connecting may take before SDL's device is tried instead.
    static constexpr double kConnectTimeout = 0.5;
    // This many underruns within kUnderrunWindow seconds move to the next size.
    static constexpr int kUnderrunsToGrow = 4;
    static constexpr double kUnderrunWindow = 2.0;

    // Null with `why` set when no server answers in time or it refuses the stream.
    static std::unique_ptr<PulseAudioDevice> open(std::shared_ptr<Mixer> mixer, int bufferFrames, std::string& why);
    ~PulseAudioDevice() override;
    PulseAudioDevice(const PulseAudioDevice&) = delete;
    PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

    const char* kind() const override { return "server"; }
    double playbackPosition() override;
    // Moves to a larger buffer once the server has underrun too often.
    void frame(double) override;
    // Drops the stream (the server stops it and throws away what it holds); nothing is mixed after.
    void stop() override;

    int bufferFrames() const { return bufferFrames_; }
    // What the server granted to ask for at a time, in frames.
    int requestFrames() const { return requestFrames_.load(); }
    // Frames mixed for the server's requests, and how many requests, so far.
    int64_t mixedFrames() const { return clock_.mixedFrames(); }
    int64_t requests() const { return requests_.load(); }
    bool stopped() const { return stopped_; }

private:
    explicit PulseAudioDevice(std::shared_ptr<Mixer> mixer);
    bool connect(int bufferFrames, std::string& why);
    // Waits (the loop locked) until `done` holds or the connect time is out.
    template <typename Done>
    bool waitFor(Done done);
    void onWrite(size_t bytes);
    void onUnderflow();
    void logGranted();
    double now() const;

    std::shared_ptr<Mixer> mixer_;
    AudioClock clock_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int bufferFrames_ = 0;
    bool stopped_ = false;
    bool timedOut_ = false;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
    std::atomic<int> requestFrames_{0};
    std::atomic<int64_t> requests_{0};
    // Server thread only, but for the count the main thread reads.
    double underrunWindowStart_ = -1;
    std::atomic<int> underruns_{0};
};

}  // namespace engine

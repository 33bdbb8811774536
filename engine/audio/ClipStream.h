#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundReader;

// A long track played from its compressed bytes in memory (the reader holds them): a decoder
// thread of its own keeps a few seconds decoded ahead of where the mixer last read and a second
// behind it. A read waits for frames not decoded yet, so what is heard is exactly what a whole
// decode gives, and a headless run stays the same run after run; a read far from the window (a
// seek) starts it again there. A decode error after the start reads as silence (logged once).
class ClipStream {
public:
    static constexpr int64_t kAheadFrames = 5 * AudioClip::kSampleRate;
    static constexpr int64_t kBehindFrames = AudioClip::kSampleRate;
    static constexpr int64_t kChunkFrames = 8192;  // decoded at a time

    // `reader` at the track's start, stereo at the mixer's rate, seeking exactly; `frames` its
    // length as a whole decode counts it.
    ClipStream(std::unique_ptr<SoundReader> reader, int64_t frames);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    int64_t frames() const { return frames_; }
    // Frames [first, first + count) of the track, interleaved stereo, into `out`; past the end
    // (or after a decode error) silence.
    void read(int64_t first, int64_t count, int16_t* out);
    // Decoded samples held now, in bytes.
    size_t heldBytes() const;

private:
    void run();
    int64_t heldFrames() const { return static_cast<int64_t>(window_.size() / AudioClip::kChannels); }

    std::unique_ptr<SoundReader> reader_;
    const int64_t frames_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the decoder: the mixer moved on
    std::condition_variable filled_;  // the mixer: more frames are there
    Samples window_;                  // frames [start_, start_ + heldFrames())
    int64_t start_ = 0;
    int64_t readAt_ = 0;              // where the mixer reads
    bool failed_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace engine

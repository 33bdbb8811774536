#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundReader;

// How much a ClipStream keeps decoded around its read, in frames.
struct StreamWindow {
    int64_t ahead = 5 * AudioClip::kSampleRate;
    int64_t behind = AudioClip::kSampleRate;
};

// Frames [start, end) of a track heard over and over; end <= start: no loop.
struct StreamLoop {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const StreamLoop&) const = default;
};

// A long track played from its compressed form (an MP3's bytes held by the reader, other files
// read from disk as they are decoded): a decoder thread of its own keeps a window decoded around
// where the mixer last read (by default five seconds ahead and one behind). A read waits for
// frames not decoded yet, so what is heard is exactly what a whole decode gives, and a headless
// run stays the same run after run; a read far from the window (a seek) starts it again there.
// A decode error after the start reads as silence (logged once).
// A looping read runs on from the loop's end into its start: the window then holds the frames
// in the order they are heard, so the decoder has the start decoded again before the wrap.
class ClipStream {
public:
    static constexpr int64_t kChunkFrames = 8192;  // decoded at a time

    using Window = StreamWindow;
    using Loop = StreamLoop;

    // `reader` at the track's start, stereo at the mixer's rate, seeking exactly; `frames` its
    // length as a whole decode counts it.
    ClipStream(std::unique_ptr<SoundReader> reader, int64_t frames, Window window = {});
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    int64_t frames() const { return frames_; }
    // Frames [first, first + count) of the track, interleaved stereo, into `out`; past the end
    // (or after a decode error) silence. Under a loop, frames past its end are those from its
    // start on, as many times round as `count` reaches.
    void read(int64_t first, int64_t count, int16_t* out, Loop loop = {});
    // Decoded samples held now, in bytes.
    size_t heldBytes() const;
    // Times the window was dropped and decoding started again elsewhere: a seek, or a loop
    // changed under frames already decoded past it. A loop played round never does.
    uint64_t restarts() const;

private:
    void run();
    int64_t heldFrames() const { return static_cast<int64_t>(window_.size() / AudioClip::kChannels); }
    bool looping() const { return loop_.end > loop_.start; }
    // The track's frame heard at `t` frames of play from its start, under loop_.
    int64_t trackFrame(int64_t t) const;
    // Where track frame `frame` falls in that play: the time round nearest the last read.
    int64_t playFrame(int64_t frame) const;

    std::unique_ptr<SoundReader> reader_;
    const int64_t frames_;
    const Window size_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the decoder: the mixer moved on
    std::condition_variable filled_;  // the mixer: more frames are there
    Samples window_;                  // frames [start_, start_ + heldFrames()) of play
    int64_t start_ = 0;
    int64_t readAt_ = 0;              // where the mixer reads, in frames of play
    int64_t readEnd_ = 0;             // and the end of that read
    Loop loop_;
    uint64_t restarts_ = 0;           // raised when the window is dropped, so a chunk in flight is too
    bool failed_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// One open sound file, read as interleaved frames of its own channels at its own rate. MP3
// goes through libmpg123 alone, every other format through libsndfile; the samples are the ones
// libsndfile gave for every format before (MP3 int16 from the decoder itself, other int16 rounded
// from floats unless stored as 16-bit PCM). Each reader is its own handle: several can read
// pieces of one file side by side.
class SoundReader {
public:
    virtual ~SoundReader() = default;

    // Null with `why` set when the file is no sound this game reads.
    static std::unique_ptr<SoundReader> open(const std::string& path, std::string& why);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // What the header claims: only a hint for buffers and cuts (negative when unknown).
    int64_t frames() const { return frames_; }
    // A seek lands on the exact frame, so a piece read after one gives what a straight read does
    // (callers still check the joins).
    bool seeksExactly() const { return exactSeek_; }

    // Another handle on the same file, at its start, sharing what this one holds in memory.
    virtual std::unique_ptr<SoundReader> reopen(std::string& why) const = 0;

    virtual bool seek(int64_t frame) = 0;
    // Up to `count` frames into `out` (count * channels values); 0 at the end, negative on an error.
    virtual int64_t readFloat(float* out, int64_t count) = 0;
    virtual int64_t readShort(int16_t* out, int64_t count) = 0;
    virtual std::string error() const = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
    int64_t frames_ = -1;
    bool exactSeek_ = false;
};

}  // namespace engine

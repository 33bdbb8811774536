#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound at the mixer's format: interleaved int16 stereo at 48 kHz. Stored as int16 so a
// long song's tracks stay small in memory.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    AudioClip(std::string name, std::vector<int16_t> interleaved);
    // From interleaved float stereo at 48 kHz (generated sounds, tests).
    static std::shared_ptr<AudioClip> fromFloat(std::string name, const float* interleaved, int64_t frames);

    const std::string& name() const { return name_; }
    int64_t samples() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    int frequency() const { return kSampleRate; }
    int channels() const { return kChannels; }
    const int16_t* data() const { return data_.data(); }
    size_t bytes() const { return data_.size() * sizeof(int16_t); }

private:
    std::string name_;
    std::vector<int16_t> data_;
    int64_t frames_ = 0;
};

}  // namespace engine

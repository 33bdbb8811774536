#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ClipStream;

// Leaves the elements a vector grows by unset: a decoder writes every sample itself, so zeroing a
// song's tens of megabytes first would be wasted work.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(noexcept(::new(static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Interleaved int16 samples as decoders fill them.
using Samples = std::vector<int16_t, UnsetAllocator<int16_t>>;

// Decoded sound at the mixer's format: interleaved int16 stereo at 48 kHz. Stored as int16 so a
// long song's tracks stay small in memory; a song's track may instead be streamed (data() null,
// the mixer reads it through stream()).
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    AudioClip(std::string name, Samples interleaved);
    AudioClip(std::string name, const std::vector<int16_t>& interleaved);  // copies
    AudioClip(std::string name, std::shared_ptr<ClipStream> stream);
    // From interleaved float stereo at 48 kHz (generated sounds, tests).
    static std::shared_ptr<AudioClip> fromFloat(std::string name, const float* interleaved, int64_t frames);

    const std::string& name() const { return name_; }
    int64_t samples() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    int frequency() const { return kSampleRate; }
    int channels() const { return kChannels; }
    const int16_t* data() const { return data_.data(); }
    ClipStream* stream() const { return stream_.get(); }
    size_t bytes() const { return data_.size() * sizeof(int16_t); }

private:
    std::string name_;
    Samples data_;
    std::shared_ptr<ClipStream> stream_;
    int64_t frames_ = 0;
};

}  // namespace engine

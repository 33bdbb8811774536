/*
 * Builds clips from int16 samples, from floats converted to int16, or around a stream, and fixes
 * the frame count at construction.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipStream.h"

namespace engine {

AudioClip::AudioClip(std::string name, Samples interleaved) : name_(std::move(name)), data_(std::move(interleaved)) {
    // A dangling half frame is dropped: 7 samples make 3 frames.
    if (data_.size() % kChannels) data_.pop_back();
    frames_ = static_cast<int64_t>(data_.size() / kChannels);
}

// stream_ is declared before frames_, so it is already set when the count is read; a null stream
// gives 0 frames.
AudioClip::AudioClip(std::string name, std::shared_ptr<ClipStream> stream)
    : name_(std::move(name)), stream_(std::move(stream)), frames_(stream_ ? stream_->frames() : 0) {}

AudioClip::AudioClip(std::string name, const std::vector<int16_t>& interleaved)
    : AudioClip(std::move(name), Samples(interleaved.begin(), interleaved.end())) {}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, const float* interleaved, int64_t frames) {
    Samples data(static_cast<size_t>(std::max<int64_t>(0, frames)) * kChannels);
    for (size_t i = 0; i < data.size(); ++i) {
        float v = interleaved[i];
        // NaN would pass through clamp; it and the infinities become silence.
        if (!std::isfinite(v)) v = 0.f;
        // Symmetric scale: -1 gives -32767, never -32768.
        data[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

}  // namespace engine

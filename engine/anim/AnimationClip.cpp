#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

float AnimationClip::length() const {
    if (frames.empty() || frameRate <= 0.f) return 0.f;
    return static_cast<float>(frames.size()) / frameRate;
}

int AnimationClip::frameAt(double seconds, bool looping) const {
    const int n = static_cast<int>(frames.size());
    if (n == 0 || frameRate <= 0.f) return -1;
    // A hair of tolerance so a time landing exactly on a frame boundary shows that frame.
    long long index = static_cast<long long>(std::floor(seconds * frameRate + 1e-6));
    if (index < 0) index = 0;
    if (looping) return static_cast<int>(index % n);
    return index >= n ? n - 1 : static_cast<int>(index);
}

}  // namespace engine

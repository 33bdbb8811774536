#pragma once
#include <string>
#include <vector>

namespace engine {

// An event placed on a clip frame; delivered to the animator's receivers by function name.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.f;
    int frame = 0;
    float time = 0.f;  // seconds into the clip (frame / frameRate)
};

// A flip-book clip: sprite names or paths shown at a fixed frame rate.
class AnimationClip {
public:
    std::string name;
    std::vector<std::string> frames;
    float frameRate = 12.f;
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time

    // Seconds one pass of the clip lasts at speed 1.
    float length() const;
    // Frame shown at `seconds` into the clip (-1 when it has none); wraps when looping, holds
    // the last frame otherwise.
    int frameAt(double seconds, bool looping) const;
};

}  // namespace engine

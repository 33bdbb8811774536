#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;                  // scaled game time
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;  // virtual on the headless backend
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedDeltaTime = 1.0 / 60.0;
    double maximumDeltaTime = 1.0 / 3.0;
    uint64_t frameCount = 0;
};

// Read-only view of the running App's clock, as game code expects it.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static uint64_t frameCount();
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include "engine/backend/headless/TestInput.h"

namespace engine {

class App;

// Drives an App on a virtual clock: every frame is exactly the App's fixed step, no window and
// no waiting, so the same inputs give the same frames on every run. Puts the screenshot's
// drawing on the App as its FrameCapture.
class HeadlessBackend {
public:
    explicit HeadlessBackend(App& app);

    App& app() { return app_; }
    TestInput& input() { return input_; }

    void step();
    // Frames run (fewer when the App asks to quit).
    int runFrames(int frames);
    // Runs the whole number of fixed steps that covers `seconds` of virtual time.
    int runFor(double seconds);
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    static int framesFor(double seconds, double step);

private:
    App& app_;
    TestInput input_;
};

}  // namespace engine

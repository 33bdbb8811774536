#include "engine/backend/headless/HeadlessBackend.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "engine/audio/AudioLoader.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

HeadlessBackend::HeadlessBackend(App& app) : app_(app), input_(app) {
    // It draws whatever App is current, so it may outlive this backend.
    app_.setService<FrameCapture>(std::make_shared<ScreenshotCapture>());
}

void HeadlessBackend::step() {
    // Decodes asked for in earlier frames count as done by this one: the virtual clock must not
    // outrun the worker, or a run would depend on the machine's speed.
    // Asleep, not spinning: the decoders get the cores.
    if (AudioLoader* loader = app_.service<AudioLoader>(); loader && loader->pending() > 0)
        if (!loader->waitIdle(std::chrono::seconds(60))) Log::error("headless: audio still decoding after 60 s; running on");
    app_.step(app_.config().fixedStep);
}

int HeadlessBackend::runFrames(int frames) {
    int n = 0;
    for (; n < frames && !app_.quitRequested(); ++n) step();
    return n;
}

int HeadlessBackend::framesFor(double seconds, double step) {
    if (!(seconds > 0) || !(step > 0) || !std::isfinite(seconds)) return 0;
    // Counted in frames, not by summing steps, so 2 s at 1/60 is 120 frames and never 121.
    double frames = std::ceil(seconds / step - 1e-6);
    if (frames >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(frames);
}

int HeadlessBackend::runFor(double seconds) { return runFrames(framesFor(seconds, app_.config().fixedStep)); }

bool HeadlessBackend::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    int limit = framesFor(maxSeconds, app_.config().fixedStep);
    for (int i = 0;; ++i) {
        if (condition()) return true;
        if (i >= limit || app_.quitRequested()) return false;
        step();
    }
}

}  // namespace engine

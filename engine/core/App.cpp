/*
 * Drives the frame loop and tracks which App is current. step() advances the clocks first, then
 * runs the world, routines and registered systems in a fixed order. The run methods loop over it
 * and stop before the next frame once a quit is requested. The Time functions read the current
 * App's clocks, with fallback values when there is none.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
App* g_current = nullptr;
}

App::App(AppConfig config)
    : config_(config), world_(), scenes_(world_), random_(static_cast<std::mt19937::result_type>(config.seed)) {
    time_.fixedDeltaTime = config.fixedStep;
    // Apps nest like a stack: each remembers the one it displaced and puts it back on destruction,
    // so they must be destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

App::~App() {
    // Set first so quit handlers can already see isQuitting(). Services go after the world, and
    // this App stays current until the end, so teardown code can still reach both.
    quitting_ = true;
    world_.quitAll();
    onQuit.raise();
    world_.destroyAll();
    routines_.clear();
    services_.clear();
    g_current = previous_;
}

App* App::current() { return g_current; }

App& App::get() {
    if (!g_current) {
        Log::error("no App is running");
        std::abort();
    }
    return *g_current;
}

void App::step(double unscaledDt) {
    scenes_.applyPending();

    unscaledDt = std::max(0.0, unscaledDt);
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;
    time_.realtimeSinceStartup += unscaledDt;
    // With a cap of 0.1 and a scale of 0.5, a 0.4 s stall adds 0.05 to time but 0.4 to
    // unscaledTime.
    time_.deltaTime = std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    mainQueue_->drain();
    runPhase(Phase::Input);
    scenes_.tickAsync();
    world_.runStarts();
    world_.updateAll();
    routines_.tick(RoutineScheduler::Pass::Update, time_.frameCount, time_.time, time_.realtimeSinceStartup);
    runPhase(Phase::Tweens);
    world_.lateUpdateAll();
    runPhase(Phase::Animators);
    runPhase(Phase::Audio);
    runPhase(Phase::Render);
    routines_.tick(RoutineScheduler::Pass::EndOfFrame, time_.frameCount, time_.time, time_.realtimeSinceStartup);
    runPhase(Phase::EndOfFrame);
    world_.flushDestroys(time_.time);

    // Picks up requests made during this frame; the call at the top catches those made between
    // frames.
    scenes_.applyPending();
}

void App::runFor(double seconds) {
    // The slack absorbs rounding in the summed steps: from zero, one second at 1/60 takes 60
    // frames, not a 61st because the sum fell a hair short.
    double end = time_.realtimeSinceStartup + seconds - 1e-9;
    while (time_.realtimeSinceStartup < end && !quitRequested_) step(config_.fixedStep);
}

void App::runFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) step(config_.fixedStep);
}

bool App::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    double end = time_.realtimeSinceStartup + maxSeconds;
    // Tested before the limit, so a condition met by the last allowed step still answers true.
    while (!condition()) {
        if (time_.realtimeSinceStartup >= end || quitRequested_) return false;
        step(config_.fixedStep);
    }
    return true;
}

void App::quit() { quitRequested_ = true; }

void App::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    world_.applicationPauseAll(paused);
}

int App::addSystem(Phase phase, std::function<void()> fn) {
    int token = nextSystem_++;
    systems_.push_back({token, phase, std::move(fn)});
    return token;
}

void App::removeSystem(int token) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.token == token; }),
                   systems_.end());
}

void App::runPhase(Phase phase) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase) systems_[i].fn();
}

float Time::deltaTime() { return App::current() ? static_cast<float>(App::get().time().deltaTime) : 0.f; }
float Time::unscaledDeltaTime() {
    return App::current() ? static_cast<float>(App::get().time().unscaledDeltaTime) : 0.f;
}
float Time::time() { return App::current() ? static_cast<float>(App::get().time().time) : 0.f; }
float Time::unscaledTime() { return App::current() ? static_cast<float>(App::get().time().unscaledTime) : 0.f; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    return App::current() ? App::get().time().realtimeSinceStartup : 0.0;
}
float Time::timeScale() { return App::current() ? static_cast<float>(App::get().time().timeScale) : 1.f; }
void Time::setTimeScale(float scale) {
    // Clamped at zero so game time can stop but not run backwards.
    if (App::current()) App::get().time().timeScale = std::max(0.f, scale);
}
float Time::fixedDeltaTime() { return App::current() ? static_cast<float>(App::get().time().fixedDeltaTime) : 0.f; }
uint64_t Time::frameCount() { return App::current() ? App::get().time().frameCount : 0; }

}  // namespace engine

/*
 * Builds one app per test, installs its services, and puts a headless backend over it that drives
 * the frames for the stepping helpers.
 */
#include "tests/support/GameTest.h"

#include <stdexcept>

void GameTest::SetUp() {
    // Only empty folders are filled in, so a path set in a subclass constructor survives.
    if (services.dataDir.empty()) services.dataDir = dir_.str() + "/data";
    if (services.assetsDir.empty()) services.assetsDir = BALLAD_SOURCE_DIR "/assets";
    app_ = std::make_unique<engine::App>(appConfig);
    engine::installServices(*app_, services);
    backend_ = std::make_unique<engine::HeadlessBackend>(*app_);
}

void GameTest::TearDown() {
    // The backend was built on a reference to the app, so it must go first.
    backend_.reset();
    app_.reset();
}

void GameTest::step(int frames) { backend_->runFrames(frames); }

void GameTest::runFor(double seconds) { backend_->runFor(seconds); }

bool GameTest::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    return backend_->runUntil(condition, maxSeconds);
}

engine::FakeAnalytics& GameTest::analytics() {
    auto* fake = app_->service<engine::FakeAnalytics>();
    if (!fake) throw std::logic_error("GameTest: analytics() needs services.fakeAnalytics");
    return *fake;
}

engine::DebugConsole& GameTest::console() { return *app_->service<engine::DebugConsole>(); }

#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/Services.h"
#include "tests/support/TestApp.h"

// An App with every engine service on a temporary data folder (preferences in memory, fake
// analytics, no log file) driven headless. A subclass may change `services` or `appConfig` in
// its constructor.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void step(int frames = 1);
    void runFor(double seconds);
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    engine::App& app() { return *app_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::TestInput& input() { return backend_->input(); }
    engine::FakeAnalytics& analytics();
    engine::DebugConsole& console();
    const testing_support::TempDir& dataDir() const { return dir_; }

    engine::AppConfig appConfig;
    engine::ServicesConfig services = testServices();

    static engine::ServicesConfig testServices() {
        engine::ServicesConfig c;
        c.memoryPrefs = true;
        c.fakeAnalytics = true;
        c.logToFile = false;
        return c;
    }

private:
    testing_support::TempDir dir_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
};

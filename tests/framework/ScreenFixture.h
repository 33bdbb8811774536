/*
 * Extends the game test fixture with a screen and, if wanted, the framework prefabs, and clears
 * the shared loading port after each test.
 */
#pragma once
#include <memory>

#include "engine/gfx/Screen.h"
#include "engine/io/Resources.h"
#include "framework/FrameworkPrefabs.h"
#include "framework/loading/LoadingPort.h"
#include "tests/support/GameTest.h"

// A headless App with its own screen (1080x1920) and the framework's templates registered.
class ScreenTest : public GameTest {
protected:
    // Read once in SetUp, so a derived fixture has to change it earlier, for example in its
    // constructor.
    bool registerPrefabs = true;

    void SetUp() override {
        // The base runs first because app() is used right after it.
        GameTest::SetUp();
        app().setService(std::make_shared<engine::Screen>());
        if (registerPrefabs) registerFrameworkPrefabs(engine::Resources::current());
    }
    void TearDown() override {
        // The port is static and would otherwise carry over into the next test.
        LoadingPort::set(nullptr);
        GameTest::TearDown();
    }
    engine::Screen& screen() { return engine::Screen::current(); }

    int liveNamed(const std::string& name) {
        int n = 0;
        // Objects already asked to be destroyed can still be listed, so they are left out.
        for (auto& go : app().world().objects())
            if (go->name() == name && !go->isDestroyRequested()) ++n;
        return n;
    }
};

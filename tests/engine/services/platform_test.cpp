/*
 * Tests the platform layer without touching the real system: links are recorded instead of opened,
 * sign-in answers through the App's queue, and quit sets a request on the App. Each test creates
 * the App before the Platform that depends on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/Platform.h"

using namespace engine;

TEST(Platform, OpensOnlyWebLinksAndHeadlessOnlyRecordsThem) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.lumora.balladlane", true},
        {"http://example.org/", true},
        {"HTTPS://Example.org", true},
        {"market://details?id=com.lumora.balladlane", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
        {"", false},
    };
    App app;
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        Platform p;  // headless by default: nothing is spawned
        LogCapture log;
        p.openUrl(c.url);
        EXPECT_EQ(p.openedUrls.size(), c.opened ? 1u : 0u);
        if (!c.opened) {
            EXPECT_TRUE(log.contains(LogLevel::Warning, "refused"));
        }
    }
}

TEST(Platform, SignInAnswersOnALaterFrame) {
    App app;
    Platform p;
    std::vector<std::string> seen;
    app.addSystem(App::Phase::Render, [&] {
        if (app.time().frameCount != 1) return;
        p.authenticate([&](bool ok) { seen.push_back(std::to_string(app.time().frameCount) + (ok ? "T" : "F")); });
        // Draining at once would deliver an answer that was merely queued and give "1T". The
        // expected "2T" shows that it is held until the next frame.
        app.mainQueue()->drain();
    });
    app.runFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"2T"}));
}

TEST(Platform, QuitAsksTheAppToStop) {
    App app;
    Platform p;
    p.quit();
    EXPECT_TRUE(app.quitRequested());
}

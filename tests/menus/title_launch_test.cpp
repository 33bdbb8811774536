#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/io/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/loading/LoadingScreen.h"
#include "menus/HomeController.h"
#include "scenes/MainScene.h"
#include "state/GameStatic.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/framework/ScreenFixture.h"

namespace {

using engine::GameObject;

// "Main" with stub "Game" (and, unless told otherwise, "ModeSelect") scenes that count their loads.
struct TitleLaunch : ScreenTest {
    std::map<std::string, int> builds;

    void SetUp() override {
        ScreenTest::SetUp();
        auto* events = GameObject::create("EventSystem");
        events->addComponent<engine::ui::EventSystem>();
        engine::dontDestroyOnLoad(events);
        registerMainScene(app());
        stub("Game");
    }
    void stub(const std::string& name) {
        app().scenes().registerScene(name, [this, name] { ++builds[name]; });
    }
    void registerBoot() { app().scenes().registerScene("Boot", [] { buildBootScene(); }); }
    void storeCount(std::optional<int> count) {
        if (count) PlayCountPrefs::SetPlayGameCount(*count);
    }
    HomeController* home() { return app().world().findObjectOfType<HomeController>(); }
    bool onTitle() { return app().scenes().activeSceneName() == "Main" && home(); }
    std::string active() { return app().scenes().activeSceneName(); }

    // Taps the middle of the screen (the title enters from anywhere), once the overlay of the
    // scene before has faded and stopped swallowing touches.
    void tapTitle() {
        runFor(0.5);
        input().touch(0, engine::TouchPhase::Began, 540, 960);
        step();
        input().touch(0, engine::TouchPhase::Ended, 540, 960);
        step();
    }
};

TEST_F(TitleLaunch, StoredCountPicksTheRoad) {
    stub("ModeSelect");
    struct Row {
        std::optional<int> stored;
        int afterStart;
        const char* scene;
    } rows[] = {
        {std::nullopt, 1, "Game"},
        {1, 2, "ModeSelect"},
        {5, 6, "ModeSelect"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scene + std::string(" from ") + (r.stored ? std::to_string(*r.stored) : "none"));
        engine::Prefs::current().deleteKey(PlayCountPrefs::kPlayGameKey);
        storeCount(r.stored);
        builds.clear();
        app().scenes().load("Main");
        step(2);
        ASSERT_TRUE(onTitle());
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), r.afterStart);

        tapTitle();
        ASSERT_TRUE(home()->isEntering());
        ASSERT_TRUE(AlphaLoading::existing());
        runFor(0.9);
        EXPECT_TRUE(builds.empty()) << "waits 1 s before loading";
        runFor(0.2);
        EXPECT_EQ(active(), r.scene);
        EXPECT_EQ(builds[r.scene], 1);
    }
}

TEST_F(TitleLaunch, DoubleTapLoadsOnce) {
    app().scenes().load("Main");
    step(2);
    ASSERT_TRUE(onTitle());
    home()->EnterGame();
    runFor(0.5);
    home()->EnterGame();
    runFor(2.0);
    EXPECT_EQ(builds["Game"], 1);
}

TEST_F(TitleLaunch, MissingModeScreenStaysOnTheTitle) {
    storeCount(3);
    app().scenes().load("Main");
    step(2);
    tapTitle();
    runFor(1.5);
    ASSERT_TRUE(onTitle());
    EXPECT_FALSE(home()->isEntering());
    // The overlay goes away and the title takes taps again.
    runFor(1.0);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    stub("ModeSelect");
    tapTitle();
    runFor(1.5);
    EXPECT_EQ(active(), "ModeSelect");
}

// The whole start of a run: boot bar → title → the road the launch count picks. Neither scene
// holds a game state, so only the title counts the launch and a first launch reads 1.
TEST_F(TitleLaunch, BootThroughTitleCountsOneLaunch) {
    stub("ModeSelect");
    registerBoot();
    struct Row {
        std::optional<int> stored;
        int atTitle;
        const char* scene;
    } rows[] = {
        {std::nullopt, 1, "Game"},
        {1, 2, "ModeSelect"},
        {5, 6, "ModeSelect"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? "stored " + std::to_string(*r.stored) : std::string("first launch"));
        engine::Prefs::current().deleteKey(PlayCountPrefs::kPlayGameKey);
        storeCount(r.stored);
        builds.clear();
        app().scenes().load("Boot");
        step();
        ASSERT_TRUE(app().world().findObjectOfType<LoadingScreen>());
        ASSERT_TRUE(runUntil([&] { return onTitle(); }, 2.0));
        step(2);
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), r.atTitle);
        EXPECT_FALSE(GameStatic::ins) << "the title scene holds no game state";

        tapTitle();
        runFor(1.2);
        EXPECT_EQ(active(), r.scene);
    }
}

// Every start of the title adds exactly one launch, and the store has it at once.
TEST_F(TitleLaunch, EveryTitleStartCountsOneLaunch) {
    for (int start = 1; start <= 3; ++start) {
        app().scenes().load("Main");
        step(2);
        ASSERT_TRUE(onTitle());
        EXPECT_FALSE(GameStatic::ins);
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), start);
        EXPECT_EQ(engine::Prefs::current().getInt(PlayCountPrefs::kPlayGameKey, 0), start);
    }
}

}  // namespace

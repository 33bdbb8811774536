#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/io/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "framework/AlphaLoading.h"
#include "framework/LoadingScreen.h"
#include "menus/HomeController.h"
#include "round/hud/Tutorial.h"
#include "scenes/MainScene.h"
#include "state/GameStatic.h"
#include "state/PlayCountPrefs.h"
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
        HomeController::MarkLaunchStart();  // the run starts
    }
    void stub(const std::string& name) {
        app().scenes().registerScene(name, [this, name] { ++builds[name]; });
    }
    // A boot scene; `withGameState` puts a game state in it too, which also counts the launch.
    void registerBoot(bool withGameState) {
        app().scenes().registerScene("Boot", [withGameState] {
            if (withGameState) GameObject::create("GameStatic")->addComponent<GameStatic>();
            buildBootScene();
        });
    }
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
        HomeController::MarkLaunchStart();  // each row is a launch of its own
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

// The whole start of a run: boot bar → title → the road the launch count picks. The game state of
// "Main" counts the launch before the title starts; a first launch must still read 1.
TEST_F(TitleLaunch, BootThroughTitleCountsOneLaunch) {
    stub("ModeSelect");
    struct Row {
        bool gameStateInBoot;
        std::optional<int> stored;
        int atTitle;
        const char* scene;
    } rows[] = {
        {false, std::nullopt, 1, "Game"},
        {false, 1, 2, "ModeSelect"},
        {false, 5, 6, "ModeSelect"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.gameStateInBoot ? "game state in boot, " : "bare boot, ") +
                     (r.stored ? "stored " + std::to_string(*r.stored) : "first launch"));
        engine::Prefs::current().deleteKey(PlayCountPrefs::kPlayGameKey);
        storeCount(r.stored);
        HomeController::MarkLaunchStart();  // each row is a launch of its own
        builds.clear();
        registerBoot(r.gameStateInBoot);
        app().scenes().load("Boot");
        step();
        ASSERT_TRUE(app().world().findObjectOfType<LoadingScreen>());
        ASSERT_TRUE(runUntil([&] { return onTitle(); }, 2.0));
        step(2);
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), r.atTitle);

        tapTitle();
        runFor(1.2);
        EXPECT_EQ(active(), r.scene);
    }
}

}  // namespace

namespace {

// The title scene keeps the how-to-play pages hidden in the game state for the menus to show.
TEST_F(TitleLaunch, GameStateHoldsTheHiddenHowToPlayPanel) {
    app().scenes().load("Main");
    step(2);
    ASSERT_TRUE(GameStatic::ins);
    auto* tutorial = dynamic_cast<Tutorial*>(GameStatic::ins->tutorial.get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    tutorial->show();
    step();
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->currentStep, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "engine/backend/sdl/EventTranslator.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/ui/graphics/Image.h"
#include "round/GameController.h"
#include "round/hud/GameUI.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/dialogue/Dialog.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "state/LevelController.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

namespace N = RoundHudNames;

// The round's panels as a player meets them: every button of the pause, replay and game-over
// screens is found by its name, pressed at its centre, and ends in a scene load or in play.
class RoundPanels : public RoundSceneTest {
protected:
    static constexpr int kFinger = 7;
    static constexpr const char* kSong = "co-ut_mua-bong-may";

    void TearDown() override {
        engine::AdSettings::setFillOverride(std::nullopt);
        RoundSceneTest::TearDown();
    }

    GameController* play() {
        std::string error;
        EXPECT_TRUE(prepareSongRound(kSong, DifficultMode::normal, error)) << error;
        engine::Ref<GameController> before = GameController::THIS;
        app().scenes().load("Game");
        EXPECT_TRUE(runUntil(
            [&] { return GameController::THIS && GameController::THIS != before && GameController::THIS->isPlaying(); },
            30));
        return GameController::THIS.get();
    }

    // A tap as a finger would give it, on the object of that name, once it takes touches.
    void tap(const std::string& name) {
        engine::Vector2 at;
        ASSERT_TRUE(runUntil([&] { return ScriptedInput::findTapTarget(name, at) != nullptr; }, 10))
            << name << " never took touches";
        input().touch(kFinger, engine::TouchPhase::Began, at.x, at.y);
        step();
        input().touch(kFinger, engine::TouchPhase::Ended, at.x, at.y);
        step();
    }

    void dieAndWaitForReplay(GameController* gc) {
        gc->healthBar->Decrease(1000);
        ASSERT_EQ(gc->gameState, GameState::GAME_OVER);
        GameUI* ui = engine::findObjectOfType<GameUI>();
        ASSERT_TRUE(runUntil([&] { return ui->gReplayScreen->activeSelf(); }, 30));
    }

    // The window gaining or losing focus, as the window backend reports it.
    void windowFocus(engine::EventTranslator& window, bool gained) {
        engine::RawEvent e;
        e.type = gained ? engine::RawEvent::Type::FocusGained : engine::RawEvent::Type::FocusLost;
        window.handle(e);
        step();
    }

    bool shown(const char* name) {
        engine::Vector2 at;
        return ScriptedInput::findTapTarget(name, at) != nullptr;
    }
};

enum class End { Playing, SceneLeft, GameReloaded };
struct Case {
    const char* what;
    bool die;
    engine::AdFill fill;
    std::vector<const char*> taps;
    End end;
};

// Each path on a fresh run, the advertisement fill set before the networks first load.
class RoundPanelButtons : public RoundPanels, public ::testing::WithParamInterface<Case> {
protected:
    RoundPanelButtons() { engine::AdSettings::setFillOverride(GetParam().fill); }
};

TEST_P(RoundPanelButtons, LeadToASceneLoadOrBackIntoPlay) {
    const Case& c = GetParam();
    GameController* gc = play();
    ASSERT_NE(gc, nullptr);
    engine::Ref<GameController> round(gc);
    if (c.die) dieAndWaitForReplay(gc);
    for (const char* name : c.taps) {
        SCOPED_TRACE(name);
        runFor(0.6);  // a panel grows in over half a second before its buttons are full size
        tap(name);
        if (name == std::string(N::kGiveUp) || (name == std::string(N::kRevive) && c.fill == engine::AdFill::Fail)) {
            // The round is over for good: the game-over screen replaces the revival offer.
            ASSERT_TRUE(runUntil([&] { return shown(N::kGameOverHome); }, 10));
            EXPECT_TRUE(shown(N::kGameOverReplay));
            EXPECT_FALSE(shown(N::kRevive));
            EXPECT_FALSE(engine::findObjectOfType<GameUI>()->gReplayScreen->activeSelf());
            engine::Transform* panel = gc->gGameOver->transform()->find("Panel");
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->gameObject()->getComponent<engine::ui::Image>()->sprite) << "drawn with its panel art";
        }
        if (name == std::string(N::kPause)) {
            EXPECT_EQ(gc->gameState, GameState::PAUSE);
            EXPECT_TRUE(shown(N::kResume));
        }
    }
    if (c.fill == engine::AdFill::Fill && c.die) {
        // Watched to its reward, then closed as a player would.
        ASSERT_TRUE(runUntil(
            [] {
                auto* ad = engine::findObjectOfType<engine::AdOverlay>();
                return ad && ad->rewardGranted();
            },
            120));
        engine::findObjectOfType<engine::AdOverlay>()->close();
    }
    switch (c.end) {
        case End::Playing:
            EXPECT_TRUE(runUntil([&] { return round && round->isPlaying(); }, 10));
            EXPECT_FALSE(shown(N::kResume));
            break;
        case End::SceneLeft:
            // An interstitial may come first; the player closes it.
            EXPECT_TRUE(runUntil(
                [&] {
                    if (auto* ad = engine::findObjectOfType<engine::AdOverlay>()) ad->close();
                    return app().scenes().activeSceneName() != "Game";
                },
                20));
            EXPECT_FALSE(round);
            break;
        case End::GameReloaded:
            EXPECT_TRUE(
                runUntil([&] { return !round && GameController::THIS && GameController::THIS->isPlaying(); }, 40));
            EXPECT_EQ(app().scenes().activeSceneName(), "Game");
            break;
    }
}

const Case kCases[] = {
    {"PauseResume", false, engine::AdFill::NoFill, {N::kPause, N::kResume}, End::Playing},
    {"PauseHome", false, engine::AdFill::Fill, {N::kPause, N::kExit}, End::SceneLeft},
    {"GiveUpHome", true, engine::AdFill::NoFill, {N::kGiveUp, N::kGameOverHome}, End::SceneLeft},
    {"GiveUpReplay", true, engine::AdFill::NoFill, {N::kGiveUp, N::kGameOverReplay}, End::GameReloaded},
    {"RevivalFailsReplay", true, engine::AdFill::Fail, {N::kRevive, N::kGameOverReplay}, End::GameReloaded},
    {"RevivalFailsHome", true, engine::AdFill::Fail, {N::kRevive, N::kGameOverHome}, End::SceneLeft},
    {"RevivalWatched", true, engine::AdFill::Fill, {N::kRevive}, End::GameReloaded},
};

INSTANTIATE_TEST_SUITE_P(EveryButton, RoundPanelButtons, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// The window's focus events: losing focus (or being minimised) while playing pauses the round
// with its pause screen; coming back resumes it with the count-in. Elsewhere they change nothing.
TEST_F(RoundPanels, FocusLossPausesThePlayingRoundAndItsReturnResumes) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    GameController* gc = play();
    ASSERT_NE(gc, nullptr);
    engine::EventTranslator window(input().input(), {});
    auto focus = [&](bool gained) { windowFocus(window, gained); };

    focus(false);
    EXPECT_TRUE(app().applicationPaused());
    EXPECT_EQ(gc->gameState, GameState::PAUSE);
    EXPECT_TRUE(shown(N::kResume)) << "the pause screen shows";
    focus(false);  // a second loss (minimised after losing focus) is the same pause
    EXPECT_EQ(gc->gameState, GameState::PAUSE);

    focus(true);
    EXPECT_FALSE(app().applicationPaused());
    EXPECT_EQ(gc->gameState, GameState::PREPARING) << "the count-in runs again";
    EXPECT_FALSE(shown(N::kResume));
    ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));

    // During the count-in the round is not playing: nothing pauses, nothing resumes.
    gc->PauseGame();
    gc->ResumeGame();
    ASSERT_EQ(gc->gameState, GameState::PREPARING);
    focus(false);
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    EXPECT_FALSE(shown(N::kResume));
    focus(true);
    EXPECT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));
}

}  // namespace

namespace {

// The P key is the pause button and the resume button: the pause screen comes and goes with it,
// and the round never runs on under the panel.
TEST_F(RoundPanels, PKeyPausesAndResumesWithThePauseScreen) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    GameController* gc = play();
    ASSERT_NE(gc, nullptr);
    auto pressP = [&] {
        input().pressKey("p");
        step(2);  // down, then up a frame later
    };

    pressP();
    EXPECT_EQ(gc->gameState, GameState::PAUSE);
    EXPECT_TRUE(shown(N::kResume)) << "P shows the pause screen";
    pressP();
    EXPECT_EQ(gc->gameState, GameState::PREPARING) << "P resumes through the count-in";
    EXPECT_FALSE(shown(N::kResume));
    ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));

    // The button's pause, then P: the panel goes with the pause.
    tap(N::kPause);
    ASSERT_EQ(gc->gameState, GameState::PAUSE);
    pressP();
    EXPECT_FALSE(shown(N::kResume)) << "no round runs on under the pause panel";
    EXPECT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));
}

// A pause the player made outlives a window focus change; only a pause the focus loss made is
// undone by the focus coming back.
TEST_F(RoundPanels, FocusReturnKeepsThePlayersOwnPause) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    GameController* gc = play();
    ASSERT_NE(gc, nullptr);
    engine::EventTranslator window(input().input(), {});
    auto focus = [&](bool gained) { windowFocus(window, gained); };

    tap(N::kPause);
    ASSERT_EQ(gc->gameState, GameState::PAUSE);
    focus(false);
    focus(true);
    runFor(4);
    EXPECT_EQ(gc->gameState, GameState::PAUSE) << "no count-in starts by itself";
    EXPECT_TRUE(shown(N::kResume)) << "the pause screen stays up";

    // Lost while paused by the focus, resumed by the player, then a focus return: nothing more.
    tap(N::kResume);
    ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));
    focus(false);
    ASSERT_EQ(gc->gameState, GameState::PAUSE);
    tap(N::kResume);
    ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));
    tap(N::kPause);
    focus(true);
    EXPECT_EQ(gc->gameState, GameState::PAUSE) << "a stale focus return does not undo the button's pause";
    EXPECT_TRUE(shown(N::kResume));
}

}  // namespace

namespace {

// Paused during a story conversation: the pause screen lies over the dialogue and takes the taps
// that would advance it; resumed, the dialogue takes them again.
TEST_F(RoundPanels, PauseScreenCoversTheStoryDialogueAndHoldsItsTaps) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    std::string error;
    ASSERT_TRUE(prepareSongRound(kSong, DifficultMode::normal, error)) << error;
    LevelController::ins->gameMode = GameMode::StoryMode;
    app().scenes().load("Game");
    Dialog* dialog = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            dialog = engine::findObjectOfType<Dialog>();
            return dialog && dialog->gameObject()->activeInHierarchy() && dialog->lineIndex >= 0;
        },
        30));
    auto tapPanel = [&] {
        engine::GameObject* panel = named(DialogBoxNames::kPanel);
        ASSERT_NE(panel, nullptr);
        const engine::Vector2 p = static_cast<engine::RectTransform*>(panel->transform())->worldRect().center();
        input().touch(kFinger, engine::TouchPhase::Began, p.x, p.y);
        step();
        input().touch(kFinger, engine::TouchPhase::Ended, p.x, p.y);
        step();
    };

    input().pressKey("p");
    step(2);
    ASSERT_EQ(GameController::THIS->gameState, GameState::PAUSE);
    EXPECT_TRUE(shown(N::kResume)) << "the pause screen is in front of the dialogue";
    const int line = dialog->lineIndex;
    tapPanel();
    tapPanel();
    EXPECT_EQ(dialog->lineIndex, line) << "no tap reaches the dialogue while paused";

    tap(N::kResume);
    tapPanel();
    tapPanel();
    EXPECT_NE(dialog->lineIndex, line) << "resumed, the dialogue goes on";
}

}  // namespace

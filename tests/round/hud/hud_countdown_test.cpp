/*
 * Tests the HUD's start countdown and its pause buttons against a fake round. The fixture gives
 * the HUD a panel, four pictures and a sound hook that records names, so a test can compare what
 * is shown with what was played. Time moves only when a test runs the game forward, which lets it
 * look between two steps of the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "round/hud/GameUI.h"
#include "tests/round/hud/hud_fakes.h"
#include "tests/support/GameTest.h"

namespace {

using engine::GameObject;

class HudCountDown : public GameTest {
protected:
    void SetUp() override {
        // The base game is set up first, since the objects below are created in it.
        GameTest::SetUp();
        ui = GameObject::createWith<engine::RectTransform>("hud")->addComponent<GameUI>();
        panel = GameObject::createWith<engine::RectTransform>("panel");
        panel->setActive(false);
        for (int k = 0; k < 4; ++k) {
            pics.push_back(GameObject::createWith<engine::RectTransform>("pic" + std::to_string(k)));
            pics.back()->setActive(false);
            ui->listCountDown.push_back(pics.back());
        }
        ui->gStartGameCountDown = panel;
        ui->playSound = [this](const std::string& s) { sounds.push_back(s); };
        round = GameObject::create("round")->addComponent<FakeRound>();
        ui->gameController = round;
    }
    // The index of the one picture shown, -1 for none, -2 for several.
    int shown() const {
        int at = -1;
        // After -2 a further active picture keeps -2, because only -1 is replaced by an index.
        for (int k = 0; k < 4; ++k)
            if (pics[k]->activeSelf()) at = (at == -1) ? k : -2;
        return at;
    }
    GameUI* ui = nullptr;
    GameObject* panel = nullptr;
    std::vector<GameObject*> pics;
    std::vector<std::string> sounds;
    FakeRound* round = nullptr;
};

TEST_F(HudCountDown, FiveStepsHalfASecondApart) {
    ui->StartGameCount();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(shown(), -1);
    struct Check {
        double at;
        int picture;
        size_t sounds;
        bool panel;
    };
    // Checked between the steps, so a frame either way does not matter.
    const Check timeline[] = {{0.25, -1, 0, true}, {0.75, 3, 1, true}, {1.25, 2, 2, true},
                              {1.75, 1, 3, true},  {2.25, 0, 4, true}, {2.75, -1, 5, false}};
    double now = 0;
    for (const auto& c : timeline) {
        // runFor takes a duration, so the absolute times are turned into differences.
        runFor(c.at - now);
        now = c.at;
        EXPECT_EQ(shown(), c.picture) << "at " << c.at;
        EXPECT_EQ(sounds.size(), c.sounds) << "at " << c.at;
        EXPECT_EQ(panel->activeSelf(), c.panel) << "at " << c.at;
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"intro1", "intro2", "intro3", "intro4", "intro5"}));
    EXPECT_FALSE(ui->isCounting());
}

TEST_F(HudCountDown, StartingAgainMidCountReplacesTheRunningOne) {
    ui->StartGameCount();
    runFor(0.75);
    ui->StartGameCount();
    runFor(4.0);
    // The first count plays intro1 at 0.5 s and is replaced at 0.75 s. Had it kept running, its
    // later sounds would be mixed in with those of the second count.
    EXPECT_EQ(sounds, (std::vector<std::string>{"intro1", "intro1", "intro2", "intro3", "intro4", "intro5"}));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HudCountDown, APauseStopsTheCountAndShowsThePauseScreen) {
    auto* pauseScreen = GameObject::createWith<engine::RectTransform>("pause");
    pauseScreen->setActive(false);
    ui->StartGameCount();
    runFor(0.75);
    ui->OnPauseButtonClick(pauseScreen);
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(shown(), -1);
    // Longer than the rest of the count, so a step still scheduled would have added a second
    // sound.
    runFor(3.0);
    EXPECT_EQ(sounds.size(), 1u);

    ui->OnPauseScreenPlayButtonClick(pauseScreen);
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_EQ(round->resumes, 1);
    EXPECT_FALSE(round->paused);
}

TEST_F(HudCountDown, ThePauseScreenStaysHiddenWhenTheRoundRefusesThePause) {
    auto* pauseScreen = GameObject::createWith<engine::RectTransform>("pause");
    pauseScreen->setActive(false);
    // The fake round then counts the request but does not become paused, and that is what keeps
    // the screen hidden.
    round->playing = false;  // the round has ended
    ui->OnPauseButtonClick(pauseScreen);
    EXPECT_EQ(round->pauses, 1);
    EXPECT_FALSE(pauseScreen->activeSelf());
}

TEST_F(HudCountDown, ButtonsWithoutARoundOnlyLog) {
    // With no round to accept the pause, the screen must stay hidden, and none of the three
    // handlers may depend on the pointer.
    ui->gameController = nullptr;
    auto* pauseScreen = GameObject::createWith<engine::RectTransform>("pause");
    pauseScreen->setActive(false);
    ui->OnPauseButtonClick(pauseScreen);
    ui->OnPauseScreenExitButtonClick();
    ui->OnPauseScreenPlayButtonClick(pauseScreen);
    EXPECT_FALSE(pauseScreen->activeSelf());
}

}  // namespace

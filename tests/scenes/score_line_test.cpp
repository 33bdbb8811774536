#include <gtest/gtest.h>

#include <string>

#include "engine/services/AdSettings.h"
#include "engine/ui/graphics/Text.h"
#include "round/GameController.h"
#include "round/hud/GameUI.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

// The round's score line as a player reads it, every frame of a round that starts with misses
// and goes on with hits: its misses and accuracy are the round's own at each instant (redrawn
// when a box is judged or passes), never below 0 and never 100 after a miss.
class ScoreLine : public RoundSceneTest {
protected:
    void TearDown() override {
        engine::AdSettings::setFillOverride(std::nullopt);
        RoundSceneTest::TearDown();
    }

    // Steps a frame and checks the line against the round's numbers.
    void stepAndCheck(GameController* gc, GameUI* ui) {
        step();
        if (!gc->isPlaying()) return;
        const std::string& text = ui->textInfo->text;
        ASSERT_NE(text.find("Misses:" + std::to_string(gc->missCount) + " "), std::string::npos) << text;
        ASSERT_NE(text.find("Accuracy:" + gc->GetAccuracyText() + "%"), std::string::npos)
            << text << " after " << gc->totalBoxPassed << " boxes passed";
        ASSERT_EQ(text.find("Accuracy:-"), std::string::npos) << text;
        if (gc->missCount > 0) {
            ASSERT_EQ(text.find("Accuracy:100%"), std::string::npos) << text;
        }
    }
};

TEST_F(ScoreLine, IsTrueAtEveryFrameThroughMissesAndHits) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    GameController* gc = GameController::THIS.get();
    GameUI* ui = engine::findObjectOfType<GameUI>();
    ASSERT_NE(ui, nullptr);
    gc->notDie = true;  // the misses must not end the round

    // Nobody plays: the boxes are missed.
    for (int f = 0; f < 60 * 60 && gc->missCount < 6; ++f) ASSERT_NO_FATAL_FAILURE(stepAndCheck(gc, ui));
    ASSERT_GE(gc->missCount, 6);
    EXPECT_EQ(gc->GetAccuracyText(), "0");

    // The bot takes over: hits raise the share, which stays under 100.
    addBot(false);
    const int missesBefore = gc->missCount;
    for (int f = 0; f < 60 * 20 && gc->isPlaying(); ++f) ASSERT_NO_FATAL_FAILURE(stepAndCheck(gc, ui));
    EXPECT_GT(gc->hitCount, 0);
    EXPECT_EQ(gc->missCount, missesBefore) << "the bot misses nothing";
    gc->notDie = false;
}

}  // namespace

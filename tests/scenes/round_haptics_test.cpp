#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/gfx/Camera.h"
#include "engine/services/Haptics.h"
#include "round/GameController.h"
#include "round/hud/HealthBar.h"
#include "scenes/round/GameScene.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

using engine::Haptics;

class RoundHaptics : public RoundSceneTest {};

// The round's impacts reach the engine's haptics: a medium one for a press on the line beside
// any box, light ones for the player's hits, a heavy one when the round is lost; each logged at
// debug level.
TEST_F(RoundHaptics, HitsAndTheLossReachTheHaptics) {
    engine::LogCapture log;
    std::string why;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, why)) << why;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    Haptics& haptics = Haptics::current();
    EXPECT_EQ(&haptics, app().service<Haptics>()) << "installed with the other services";
    EXPECT_EQ(haptics.count(Haptics::Impact::Light), 0);

    // The first lane's press point on the line, long before its first box comes down.
    GameController* gc = GameController::THIS.get();
    const engine::Vector2 at = gc->mainCamera->worldToScreenPoint(
        {gc->defaulBoxPos[0]->position().x, gc->tapLineY(), 0});
    input().touch(1, engine::TouchPhase::Began, at.x, at.y);
    step();
    input().touch(1, engine::TouchPhase::Ended, at.x, at.y);
    step();
    EXPECT_EQ(haptics.count(Haptics::Impact::Medium), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "haptics: medium impact"));

    addBot(false);
    runFor(20);
    const long long light = haptics.count(Haptics::Impact::Light);
    EXPECT_GT(light, 5);
    EXPECT_EQ(haptics.count(Haptics::Impact::Medium), 1) << "the bot never presses beside a box";
    EXPECT_EQ(haptics.count(Haptics::Impact::Heavy), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "haptics: light impact"));

    gc->healthBar->Decrease(1000);
    EXPECT_EQ(haptics.count(Haptics::Impact::Heavy), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "haptics: heavy impact"));
}

}  // namespace

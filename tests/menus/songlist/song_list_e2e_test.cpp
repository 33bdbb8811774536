#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/RectTransform.h"
#include "round/GameController.h"
#include "round/hud/RoundHudBuilder.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

// The centre of the active object of that name on the 1080x1920 screen (origin bottom left).
engine::Vector2 centreOf(const std::string& name) {
    for (const auto& go : engine::App::get().world().objects())
        if (go->name() == name && go->activeInHierarchy())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) return rect->worldRect().center();
    ADD_FAILURE() << "no active " << name;
    return {-1, -1};
}

}  // namespace

// A second launch, walked with touches at the buttons' centres as a player's finger would (the
// bot plays the round itself): title, mode screen, free play, the song list, the first song, and
// back to the list from the pause screen of the round the run went on to.
class SongListRoad : public RoundSceneTest {
protected:
    void tap(engine::Vector2 p) {
        input().touch(1, engine::TouchPhase::Began, p.x, p.y);
        step();
        input().touch(1, engine::TouchPhase::Ended, p.x, p.y);
        step();
    }
    bool reach(const std::string& scene, double seconds = 10) {
        const bool ok = runUntil([&] { return app().scenes().activeSceneName() == scene; }, seconds);
        runFor(1.2);  // the overlay of the change fades
        return ok;
    }
};

TEST_F(SongListRoad, SecondLaunchPlaysASongFromTheListAndComesBack) {
    engine::Prefs::current().setInt("number_time_play_game", 1);
    Autoplay* bot = addBot(false);
    app().scenes().load("Boot");
    ASSERT_TRUE(reach("Main"));
    tap(centreOf("Background"));
    ASSERT_TRUE(reach("ModeSelect"));
    tap(centreOf("BtnFreePlay"));
    ASSERT_TRUE(reach("LevelSelect"));
    tap(centreOf("BtnPlay_tutorial"));
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "Game"; }, 5));
    ASSERT_TRUE(runUntil([&] { return !bot->reports().empty(); }, 120));
    EXPECT_EQ(bot->reports().front().song, "tutorial");
    EXPECT_EQ(bot->reports().front().misses, 0);
    // Free play goes on to the next song, after the round's interstitial (closed as a player
    // closes it); the pause screen leads back to the list.
    bool nextPlaying = false;
    for (int frame = 0; frame < 60 * 30 && !nextPlaying; ++frame) {
        step();
        for (engine::AdOverlay* ad : engine::findObjectsOfType<engine::AdOverlay>())
            if (!ad->closed() && ad->secondsLeft() <= 0) tap(centreOf("CloseButton"));
        GameController* gc = GameController::THIS.get();
        nextPlaying = gc && gc->songID != "tutorial" && gc->gameState == GameState::PLAYING;
    }
    ASSERT_TRUE(nextPlaying);
    tap(centreOf(RoundHudNames::kPause));
    runFor(0.3);
    tap(centreOf(RoundHudNames::kExit));
    ASSERT_TRUE(reach("LevelSelect"));
}

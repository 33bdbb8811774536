/*
 * Lets the autoplay bot play whole songs in the real scenes and checks the reports it leaves
 * behind. A test prepares a round or starts from Boot, adds the bot before loading the scene, and
 * runs frames until a report appears or the time limit passes. A played song adds one report, so
 * the tests read them by index.
 */
#include <gtest/gtest.h>


#include "app/Autoplay.h"
#include "round/GameController.h"
#include "state/config/GameConfig.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

class AutoplayEndToEnd : public RoundSceneTest {
protected:
    // Returns false when the time runs out, so callers assert on it before reading reports()[0].
    bool playUntilReport(Autoplay* bot, double maxSeconds) {
        return runUntil([&] { return !bot->reports().empty(); }, maxSeconds);
    }
};

TEST_F(AutoplayEndToEnd, TutorialHardEndsWithEveryBoxPerfect) {
    std::string error;
    ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::hard, error)) << error;
    Autoplay* bot = addBot(false);
    app().scenes().load("Game");
    ASSERT_TRUE(playUntilReport(bot, 400));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "tutorial");
    EXPECT_EQ(r.difficulty, "hard");
    // Without this, a round with no boxes would pass the two checks below.
    EXPECT_GT(r.boxes, 0);
    EXPECT_EQ(r.misses, 0);
    EXPECT_EQ(r.perfect, r.boxes);
    EXPECT_EQ(r.accuracy, "100");
}

TEST_F(AutoplayEndToEnd, FirstLaunchRoadFromBootThroughTitleAndDialogue) {
    Autoplay* bot = addBot(true);
    app().scenes().load("Boot");
    ASSERT_TRUE(playUntilReport(bot, 400));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "tutorial");
    EXPECT_EQ(r.misses, 0);
    EXPECT_EQ(r.perfect, r.boxes);
    EXPECT_GT(r.boxes, 0);
}

}  // namespace

namespace {

// A round the bot loses is played again: it takes the revival offer, watches the video to its
// end, closes it, and plays the song from the start.
TEST_F(AutoplayEndToEnd, ALostRoundIsRevivedAndPlayedAgain) {
    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
    Autoplay* bot = addBot(true);
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->gameState == GameState::PLAYING; },
                         30));
    // Keeps hold of the lost round's controller, so the wait below can tell a new round from the
    // old one.
    engine::Ref<GameController> first(GameController::THIS.get());
    runFor(3);
    first->PreGameOver();  // as a run of misses would
    ASSERT_TRUE(runUntil(
        [&] {
            GameController* gc = GameController::THIS.get();
            return gc && gc != first.get() && gc->gameState == GameState::PLAYING;
        },
        60))
        << "the round was not played again";
    // The lost round leaves the first report, so the replay is the second, at index 1.
    ASSERT_TRUE(runUntil([&] { return bot->reports().size() >= 2; }, 200));
    EXPECT_EQ(bot->reports()[1].song, "gio-som_pho-dem-mua");
    EXPECT_EQ(bot->reports()[1].misses, 0);
}

}  // namespace

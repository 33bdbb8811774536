#include <gtest/gtest.h>


#include "round/GameController.h"
#include "app/Autoplay.h"
#include "state/GameConfig.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

class AutoplayEndToEnd : public RoundSceneTest {
protected:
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

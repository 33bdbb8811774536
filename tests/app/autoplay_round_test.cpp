/*
 * Plays small hand-built charts with the bot and compares its end-of-round report with the chart
 * and with the round's own controller. A test creates the bot, builds its rows and starts the
 * music, then steps the app until a report appears. The bot sits on an object that scene loads
 * leave alone, so it can still be read after the round, and a loop over several rounds has to
 * destroy it itself.
 */
#include <algorithm>
#include <cmath>

#include "app/Autoplay.h"
#include "round/debug/DebugList.h"
#include "tests/round/round_rig.h"

using namespace round_test;

namespace {

class AutoplayRound : public RoundTest {
protected:
    Autoplay* bot = nullptr;

    void addBot() {
        auto* go = engine::GameObject::create("autoplay");
        engine::dontDestroyOnLoad(go);
        bot = go->addComponent<Autoplay>();
    }

    // Plays the chart to its end (or death) with the bot; false when the round never ended.
    bool playThrough(double songLength) {
        music->songLength = songLength;
        startPlaying();
        // The wait ends as soon as the list holds a report, so a bot that has already reported
        // would end it at once: use a new bot for a new round. The limit is ten seconds past the
        // song's length.
        return runUntil([&] { return !bot->reports().empty(); }, songLength + 10);
    }
};

TEST_F(AutoplayRound, EveryPlayerBoxPerfectNoMisses) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int playerBoxes;
        DifficultMode mode;
    };
    const Case cases[] = {
        {"shorts in every lane", {row(0.5, 0), row(1.0, 1), row(1.5, 2), row(2.0, 3), row(2.5, 0)}, 5,
         DifficultMode::normal},
        {"same lane back to back", {row(0.5, 1), row(0.75, 1), row(1.0, 1), row(1.25, 1)}, 4, DifficultMode::hard},
        {"long boxes held to their end", {row(0.5, 0, true, 0.8), row(1.6, 2, true, 1.2), row(3.2, 3)}, 3,
         DifficultMode::easy},
        {"opponent boxes left alone", {row(0.5, 0, false), row(1.0, 1), row(1.5, 2, false), row(2.0, 3)}, 2,
         DifficultMode::hard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->gameDifficultMode = c.mode;
        addBot();
        build(c.rows);
        ASSERT_TRUE(playThrough(4.5));
        ASSERT_EQ(bot->reports().size(), 1u);
        const Autoplay::Report& r = bot->reports()[0];
        EXPECT_EQ(r.boxes, c.playerBoxes);
        EXPECT_EQ(r.perfect, c.playerBoxes);
        EXPECT_EQ(r.misses, 0);
        EXPECT_EQ(r.accuracy, "100");
        EXPECT_EQ(r.score, gc->score);
        EXPECT_GT(r.score, 0);
        EXPECT_EQ(r.difficulty, Autoplay::difficultyName(static_cast<int>(c.mode)));
        // Never a press where no box was: that would play a miss sound.
        EXPECT_TRUE(std::none_of(fake->sfx.begin(), fake->sfx.end(),
                                 [](const std::string& s) { return s.rfind("missnote", 0) == 0; }));
        // The cases share one fixture. The old controller and bot go first, a frame passes, and
        // then the recorded sounds and scenes are emptied, so the next case judges its own round.
        engine::destroy(gc->gameObject());
        engine::destroy(bot->gameObject());
        step();
        fake->sfx.clear();
        fake->scenes.clear();
    }
}

// A slow frame rate with fast boxes: each frame moves a box by more than half the perfect window.
class AutoplayRoundSlowFrames : public AutoplayRound {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the step is already in appConfig
    // by then.
    AutoplayRoundSlowFrames() { appConfig.fixedStep = 1.0 / 20.0; }
};

TEST_F(AutoplayRoundSlowFrames, StillPerfectWithBigSteps) {
    run->gameDifficultMode = DifficultMode::hard;
    addBot();
    build({row(0.5, 0), row(0.9, 3), row(1.3, 1, true, 0.6), row(2.4, 2), row(2.4, 0)}, 0, 120, 8);
    // Guards the premise: 0.05 is the length of one frame in seconds. With slower boxes the test
    // would still pass but would no longer cover big steps.
    ASSERT_GT(gc->boxSpeed * 0.05f, 0.5f * GameController::PERFECT_DISTANCE);
    ASSERT_TRUE(playThrough(4.5));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.boxes, 5);
    EXPECT_EQ(r.perfect, 5);
    EXPECT_EQ(r.misses, 0);
}

TEST_F(AutoplayRound, LongBoxIsHeldForItsWholeLength) {
    addBot();
    build({row(0.5, 2, true, 1.0)});
    ASSERT_TRUE(playThrough(3));
    // A tap alone would score one step; held to the end it scores the box's size in steps.
    const float sizeY = std::max(1.0f * gc->boxSpeed, GameConfig::defaultBoxSize);
    // Rounds up: a box 2.5 default sizes long counts 3 steps and scores 3 + 3 + 1 = 7. The bonus
    // of 3 is the combo of 1 plus 2.
    const int steps = static_cast<int>(std::ceil(sizeY / GameConfig::defaultBoxSize));
    EXPECT_EQ(bot->reports()[0].score, steps + 3 + 1);  // PERFECT bonus 3, normal 1
    EXPECT_EQ(bot->reports()[0].perfect, 1);
}

TEST_F(AutoplayRound, LogLineFields) {
    // Accuracy is ready-made text and is printed as given. Other tests search the log for parts of
    // this line, such as misses=0, so renaming a field breaks them too.
    Autoplay::Report r{"tutorial", "hard", 12, 11, 1, 345, "91.66"};
    EXPECT_EQ(Autoplay::formatLine(r),
              "autoplay: song=tutorial difficulty=hard boxes=12 perfect=11 misses=1 score=345 accuracy=91.66");
    EXPECT_STREQ(Autoplay::difficultyName(0), "easy");
    EXPECT_STREQ(Autoplay::difficultyName(1), "normal");
    EXPECT_STREQ(Autoplay::difficultyName(2), "hard");
}

TEST_F(AutoplayRound, ReportsTheRoundsOwnCounters) {
    addBot();
    build({row(0.5, 0), row(1.0, 1)});
    GameController::notDie = true;
    music->songLength = 2.5;
    startPlaying();
    gc->MissNote(1);  // a miss the bot did not make still shows in its line
    ASSERT_TRUE(runUntil([&] { return !bot->reports().empty(); }, 10));
    const Autoplay::Report& r = bot->reports()[0];
    EXPECT_EQ(r.song, "song-a");
    EXPECT_EQ(r.difficulty, "normal");
    EXPECT_EQ(r.misses, 1);
    // Two perfects and one miss from two boxes: the extra miss takes no box away from the bot.
    EXPECT_EQ(r.perfect, 2);
    EXPECT_EQ(r.accuracy, gc->GetAccuracyText());
}

}  // namespace

/*
 * Checks how LevelController moves its index through a five-song catalogue in free play, story and
 * forced play, and how it sums and saves scores. The fixture registers preferences and a debug
 * console before it creates the controller, and the tests then drive it through StartGame,
 * NextSong and AddScore or through console commands. Progress on weeks is read back from the
 * "current-week-unlock" key, and best scores through GameStatic. The expected values rest on the
 * catalogue's weeks: tutorial and a are in week 0, b and c in week 1, and d in week 2.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/services/DebugConsole.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "tests/state/SongFixtures.h"

namespace {


// Stands in for the running round, so a test can tell a command that restarted play from one that
// only moved the index or was refused.
struct CountingRound : RoundPort {
    int reloads = 0;
    void ReloadScene() override { ++reloads; }
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::restoreInitialValues();
        app.setService(std::make_shared<engine::Prefs>(""));
        // The console must be registered before the controller is created, because the controller
        // adds its debug commands to it.
        app.setService(std::make_shared<engine::DebugConsole>());
        lc = engine::GameObject::create("LevelController")->addComponent<LevelController>(fiveSongs({"tutorial", "a", "b", "c", "d"}));
    }
    int weekUnlock() { return engine::Prefs::current().getInt("current-week-unlock", 0); }
    std::string currentId() {
        Song* s = lc->GetCurrentSong();
        // The fallback text makes a missing song fail as a readable mismatch and avoids reading
        // through a null pointer.
        return s ? s->id : "<none>";
    }
    engine::DebugConsole& console() { return *app.service<engine::DebugConsole>(); }

    engine::App app;
    LevelController* lc = nullptr;
};

}  // namespace

TEST_F(LevelTest, NextSongByModeAndForcePlay) {
    struct Row {
        const char* name;
        GameMode mode;
        int week;          // currentWeek before a story start
        const char* start; // level id (free play)
        bool force;
        int storedUnlock;
        std::vector<std::string> next;  // ids returned by NextSong until none ("-" for none)
        int unlockAfter;
    };
    // Forced play starts at b, ends with its week after c although d follows, and leaves the
    // stored unlock alone. Story mode goes on into d and raises the unlock to 3 once the catalogue
    // ends.
    const std::vector<Row> rows{
        {"free play from the last song", GameMode::FreePlay, 0, "d", false, 0, {"-"}, 0},
        {"free play passes locked weeks", GameMode::FreePlay, 0, "b", false, 0, {"c", "d", "-"}, 0},
        {"story entering week 1 with u = 0", GameMode::StoryMode, 0, "", false, 0, {"a", "b"}, 1},
        {"story at the catalogue end", GameMode::StoryMode, 2, "", false, 2, {"-"}, 3},
        {"story, u rises at each week and the end", GameMode::StoryMode, 1, "", false, 0, {"c", "d", "-"}, 3},
        {"forcePlay week 1", GameMode::StoryMode, 1, "", true, 0, {"c", "-"}, 0},
        // The largest value the store holds stays: one more would overflow.
        {"story at the largest stored week", GameMode::StoryMode, 2, "", false, std::numeric_limits<int>::max(), {"-"},
         std::numeric_limits<int>::max()},
    };
    for (const auto& r : rows) {
        // One controller and one store serve all rows, so the stored unlock and the week are set
        // again before StartGame, which reads currentWeek in story mode.
        engine::Prefs::current().setInt("current-week-unlock", r.storedUnlock);
        lc->currentWeek = r.week;
        lc->StartGame(r.mode, r.start, r.force);
        for (const auto& want : r.next) {
            Song* s = lc->NextSong();
            EXPECT_EQ(s ? s->id : "-", want) << r.name;
        }
        EXPECT_EQ(weekUnlock(), r.unlockAfter) << r.name;
        EXPECT_EQ(lc->CanUnlockSong(), r.mode == GameMode::StoryMode && !r.force) << r.name;
        EXPECT_NE(lc->GetCurrentSong(), nullptr) << r.name;  // the index never leaves the catalogue
    }
}

TEST_F(LevelTest, StartGameStoryStartsAtTheWeekAndUnknownIdsFallBack) {
    lc->isSwapCharacter = true;
    lc->currentWeek = 1;
    // Story mode ignores the id passed in: "d" is given, yet play starts at b, the first song of
    // week 1. Starting also clears the character swap.
    lc->StartGame(GameMode::StoryMode, "d", false);
    EXPECT_EQ(currentId(), "b");
    EXPECT_FALSE(lc->isSwapCharacter);

    engine::LogCapture log;
    lc->StartGame(GameMode::FreePlay, "nope", false);
    EXPECT_EQ(lc->currentSongId, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find level id nope"));

    lc->StartGame(GameMode::FreePlay, "C", false);  // exact comparison
    EXPECT_EQ(lc->currentSongId, 0);
    // In free play the week follows from the song, so choosing c sets currentWeek to 1.
    lc->StartGame(GameMode::FreePlay, "c", false);
    EXPECT_EQ(lc->currentWeek, 1);

    // A week without songs takes the not-found road instead of reading past the list.
    log.clear();
    lc->currentWeek = 7;
    lc->StartGame(GameMode::StoryMode, "a", false);
    EXPECT_EQ(lc->currentSongId, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find level id"));

    // At index 0 there is no earlier song; the call gives null and leaves the index where it is.
    EXPECT_EQ(lc->PreviousSong(), nullptr);
    EXPECT_EQ(lc->currentSongId, 0);
}

TEST_F(LevelTest, AddScoreSumsWeeksAndSavesEveryKey) {
    lc->StartGame(GameMode::FreePlay, "tutorial", false);
    const std::vector<std::tuple<int, int, int, int>> steps{// score, weekScore, lastScoredWeek, currentScore
                                                            {10, 10, 0, 10}, {20, 30, 0, 30}, {5, 5, 1, 35}};
    // AddScore books to the current song, so it has to run before NextSong. The third step scores
    // b in week 1: the week sum restarts at 5 while the total goes on from 30 to 35.
    for (auto [score, week, last, total] : steps) {
        lc->AddScore(score);
        EXPECT_EQ(lc->weekScore, week);
        EXPECT_EQ(lc->lastScoredWeek, last);
        EXPECT_EQ(lc->currentScore, total);
        lc->NextSong();
    }
    EXPECT_EQ(GameStatic::getHighScore("tutorial"), 10);
    EXPECT_EQ(GameStatic::getHighScore("a"), 20);
    EXPECT_EQ(GameStatic::getHighScore("week-0"), 30);
    EXPECT_EQ(GameStatic::getHighScore("week-1"), 5);
    EXPECT_EQ(GameStatic::getHighScore("mode-story"), 35);  // written in free play too

    lc->StartGame(GameMode::FreePlay, "tutorial", false);
    lc->AddScore(3);
    EXPECT_EQ(lc->weekScore, 3);
    EXPECT_EQ(GameStatic::getHighScore("week-0"), 30);  // best value kept
}

TEST_F(LevelTest, MaxWeekIsCappedAndSafeOnAnEmptyCatalogue) {
    EXPECT_EQ(lc->GetMaxWeek(), 2);
    // The result is the smaller of the catalogue's highest week, 2, and this configured cap.
    GameConfig::maxWeekInGame = 1;
    EXPECT_EQ(lc->GetMaxWeek(), 1);
    lc->songData = std::make_shared<SongData>();
    engine::LogCapture log;
    EXPECT_EQ(lc->GetMaxWeek(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "empty"));
    EXPECT_EQ(lc->GetCurrentSong(), nullptr);
    EXPECT_EQ(lc->NextSong(), nullptr);
    lc->AddScore(5);  // no song: nothing to record, no crash
    EXPECT_EQ(lc->currentScore, 0);
}

TEST_F(LevelTest, DebugCommandsMoveTheIndexOrRefuse) {
    for (const char* name : {"cl", "nl", "cw", "cli"}) EXPECT_TRUE(console().hasCommand(name)) << name;
    EXPECT_EQ(console().description("cli"), "Change level id");

    auto* gs = engine::GameObject::create("GameStatic")->addComponent<GameStatic>(fiveSongs({"tutorial", "a", "b", "c", "d"}));
    auto round = std::make_shared<CountingRound>();
    // The reference does not own the round, so the reset near the end of this test is enough to
    // leave GameStatic without one.
    gs->gameController = PortRef<RoundPort>(round);

    struct Row {
        const char* line;
        int startIndex;
        int wantIndex;
        bool reloads;
    };
    // Failures differ by command: "cl" with a bad or missing index stays where it was, whereas
    // "cw" and "cli" fall back to index 0 when nothing matches. None of them reloads the round.
    const std::vector<Row> rows{
        {"cl 3", 0, 3, true},
        {"cl 5", 1, 1, false},   // outside the catalogue
        {"cl -1", 1, 1, false},
        {"cl", 1, 1, false},     // no argument
        {"nl", 3, 4, true},
        {"nl", 4, 4, false},     // already on the last song
        {"cw 1", 0, 2, true},
        {"cw 9", 3, 0, false},   // empty week: not found
        {"cli d", 0, 4, true},
        {"cli nope", 3, 0, false},
    };
    for (const auto& r : rows) {
        lc->currentSongId = r.startIndex;
        // The counter keeps growing over the rows, so only the difference made by this command is
        // compared.
        int before = round->reloads;
        console().run(r.line);
        EXPECT_EQ(lc->currentSongId, r.wantIndex) << r.line;
        EXPECT_EQ(round->reloads - before, r.reloads ? 1 : 0) << r.line;
        EXPECT_NE(lc->GetCurrentSong(), nullptr) << r.line;
    }
    EXPECT_EQ(lc->currentWeek, 0);  // "cw" leaves the week alone

    // In the menus the game state has no round controller: only the index moves.
    round.reset();
    engine::LogCapture log;
    console().run("cl 2");
    EXPECT_EQ(lc->currentSongId, 2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No round controller"));
}

TEST_F(LevelTest, OneInstanceSurvivesSceneLoads) {
    app.scenes().registerScene("Next", [] {});
    EXPECT_EQ(LevelController::ins.get(), lc);
    auto* second = engine::GameObject::create("Another")->addComponent<LevelController>(fiveSongs({"tutorial", "a", "b", "c", "d"}));
    // The second controller is expected to be removed, which would leave the plain pointer
    // dangling. The Ref turns false instead and can be tested afterwards.
    engine::Ref<LevelController> secondRef(second);
    app.scenes().load("Next");
    app.step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LevelController::ins.get(), lc);
    // Using the first controller after the scene change shows that its catalogue is still
    // attached, not just that the static reference is set.
    lc->currentSongId = 2;
    EXPECT_EQ(currentId(), "b");
}

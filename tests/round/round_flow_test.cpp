#include "engine/backend/headless/TestInput.h"
#include "tests/round/round_rig.h"

using namespace round_test;

namespace {

int events(engine::FakeAnalytics& a, const std::string& status) {
    int n = 0;
    for (const auto& e : a.events)
        if (e.kind == "progression" && e.text.find(status) != std::string::npos) ++n;
    return n;
}

TEST_F(RoundTest, CountInTimelineThenMusicOnce) {
    build({row(5, 0)});
    music->audioReady();
    runFor(1.9);
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    runFor(0.2);  // |3 - timeMoving| = 2 s
    EXPECT_EQ(gc->gameState, GameState::PLAYING);
    EXPECT_EQ(music->playCalls, 0);
    runFor(1.1);  // timeMoving later
    EXPECT_EQ(music->playCalls, 1);
    music->audioReady();  // a second ready call starts nothing
    runFor(4);
    EXPECT_EQ(music->playCalls, 1);
}

TEST_F(RoundTest, ChartNotLoadedNeverStarts) {
    run->currentSongId = 0;
    build({row(5, 0)});
    music->levelData.loaded = false;
    gc->startGame(2);
    runFor(6);
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    EXPECT_FALSE(gc->hasStarted);
}

// Each state reached by playing, then a pause and a resume: the music, the wait and the count-in
// that follow. A count-in paused before play starts over (|3 - timeMoving| = 2 s here, the music
// timeMoving later); a round paused after its music started waits 3 s and plays on from there;
// a lost or finished round ignores both.
TEST_F(RoundTest, PauseAndResumeInEveryState) {
    enum class At { CountIn, Playing, MusicOn, Dead, Ended };
    struct Case {
        const char* name;
        At at;
        GameState afterPause;
        double toPlaying;     // seconds from the resume to PLAYING; 0: never
        double musicAfter;    // seconds from PLAYING to the music's start; < 0: on at once
    };
    const Case cases[] = {
        {"count-in", At::CountIn, GameState::PAUSE, 2.0, 1.0},
        {"playing, music not yet on", At::Playing, GameState::PAUSE, 3.0, 0.7},  // timeMoving - 0.3 of play
        {"music on", At::MusicOn, GameState::PAUSE, 3.0, -1},
        {"dead", At::Dead, GameState::GAME_OVER, 0, 0},
        {"song ended", At::Ended, GameState::PRE_GAME_OVER, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->scenes.clear();
        build({row(5, 0), row(9, 1)});
        music->audioReady();
        switch (c.at) {
            case At::CountIn: runFor(0.5); break;
            case At::Playing: ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5)); runFor(0.3); break;
            case At::MusicOn: ASSERT_TRUE(runUntil([&] { return music->playing; }, 5)); runFor(0.5); break;
            case At::Dead:
                ASSERT_TRUE(runUntil([&] { return music->playing; }, 5));
                gc->MissNote(100);
                break;
            case At::Ended:
                music->songLength = 0.5;
                ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::PRE_GAME_OVER; }, 6));
                break;
        }
        const int plays = music->playCalls;
        const double clock = music->clock;
        gc->PauseGame();
        EXPECT_EQ(gc->gameState, c.afterPause);
        EXPECT_FALSE(music->playing);
        runFor(4);  // a pause outlasts any count-in it cut short
        EXPECT_EQ(gc->gameState, c.afterPause);
        EXPECT_EQ(music->clock, clock);
        gc->ResumeGame();
        if (c.toPlaying == 0) {
            runFor(4);
            EXPECT_EQ(gc->gameState, c.afterPause);
            EXPECT_FALSE(music->playing);
        } else {
            EXPECT_EQ(gc->gameState, GameState::PREPARING);
            runFor(c.toPlaying - 0.1);
            EXPECT_EQ(gc->gameState, GameState::PREPARING);
            runFor(0.2);
            EXPECT_EQ(gc->gameState, GameState::PLAYING);
            if (c.musicAfter < 0) {
                EXPECT_TRUE(music->playing) << "the music goes on with the round";
                EXPECT_EQ(music->playCalls, plays + 1);
                EXPECT_NEAR(music->clock, clock + 0.1, 0.05) << "from where it stopped";
            } else if (c.musicAfter > 0) {
                EXPECT_FALSE(music->playing);
                runFor(c.musicAfter + 0.1);
                EXPECT_TRUE(music->playing);
                EXPECT_EQ(music->playCalls, 1) << "started once, after the round's own lead";
            }
        }
        engine::destroy(gc->gameObject());
        step();
    }
}

// P in a running round pauses it and its music; P again resumes it the way the resume button
// does (3 s, then the music on from where it stopped). A lost or finished round ignores it.
TEST_F(RoundTest, PKeyTogglesOnlyPlayingAndPause) {
    build({row(5, 0)});
    startPlaying();
    ASSERT_TRUE(runUntil([&] { return music->playing; }, 5));
    runFor(0.5);
    const double clock = music->clock;
    input().pressKey("p");
    step();
    EXPECT_EQ(gc->gameState, GameState::PAUSE);
    EXPECT_FALSE(music->playing);
    runFor(1);
    input().pressKey("p");
    step();
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    runFor(2.8);
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    EXPECT_FALSE(music->playing);
    runFor(0.3);
    EXPECT_EQ(gc->gameState, GameState::PLAYING);
    EXPECT_TRUE(music->playing);
    EXPECT_NEAR(music->clock, clock + 0.1, 0.1);
    for (GameState s : {GameState::GAME_OVER, GameState::PRE_GAME_OVER}) {
        gc->gameState = s;
        input().pressKey("p");
        step(3);
        EXPECT_EQ(gc->gameState, s);
    }
}

TEST_F(RoundTest, PauseDuringCountInCancelsItAndMusicStartsOnce) {
    build({row(6, 0)});
    startPlaying();
    runFor(0.5);  // playing, music still pending
    gc->PauseGame();
    runFor(0.5);
    gc->ResumeGame();
    gc->ResumeGame();  // a second resume is not a second count-in
    runFor(0.5);
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    EXPECT_EQ(music->playCalls, 0);  // the old count-in does not start the music
    ASSERT_TRUE(runUntil([&] { return music->playCalls > 0; }, 5));
    runFor(3);
    EXPECT_EQ(music->playCalls, 1);
    EXPECT_TRUE(music->playing);
}

TEST_F(RoundTest, TwoMissesInOneFrameDieOnce) {
    build({row(0.5, 0), row(0.5, 1), row(9, 2)});
    startPlaying();
    health->health = 2;
    ASSERT_TRUE(runUntil([&] { return gc->gameState != GameState::PLAYING; }, 5));
    runFor(0.5);
    EXPECT_EQ(gc->gameState, GameState::GAME_OVER);
    EXPECT_EQ(events(analytics(), "Fail"), 1);
}

TEST_F(RoundTest, DeathInTheSongEndFrameDoesNotMoveOn) {
    build({row(0.5, 0), row(9, 2)});
    startPlaying();
    health->health = 1;
    music->songLength = 0.5 + 0.225 + 0.4;  // ends in the frame the box reaches the trigger or later
    ASSERT_TRUE(runUntil([&] { return gc->gameState != GameState::PLAYING; }, 5));
    runFor(3);
    EXPECT_EQ(events(analytics(), "Complete"), 0);
    EXPECT_TRUE(fake->scenes.empty());
}

TEST_F(RoundTest, TutorialCannotBeLost) {
    build({row(0.5, 0), row(9, 1)}, 2);
    startPlaying();
    health->health = 1;
    runFor(3);
    EXPECT_EQ(gc->gameState, GameState::PLAYING);
    EXPECT_EQ(gc->missCount, 1);
}

TEST_F(RoundTest, RoutingAtSongEnd) {
    struct Case { GameMode mode; int index; const char* scene; };
    const Case cases[] = {{GameMode::FreePlay, 0, "Game"},
                          {GameMode::FreePlay, 2, "LevelSelect"},
                          {GameMode::StoryMode, 2, "Home"}};
    for (const Case& c : cases) {
        fake->scenes.clear();
        run->gameMode = c.mode;
        build({row(0.2, 0, false)}, c.index);
        music->songLength = 1.0;
        startPlaying();
        runFor(5);
        ASSERT_EQ(fake->scenes.size(), 1u) << c.scene;
        EXPECT_EQ(fake->scenes[0], c.scene);
        engine::destroy(gc->gameObject());
        step();
    }
}

TEST_F(RoundTest, RevivalBranchesAndScoreAccounting) {
    struct Case { FakeServices::Reward reward; int added; const char* scene; };
    const Case cases[] = {{FakeServices::Reward::Success, 7, "Game"},
                          {FakeServices::Reward::Fail, 7, nullptr},
                          {FakeServices::Reward::Skip, 7, nullptr}};
    for (const Case& c : cases) {
        fake->scenes.clear();
        fake->reward = c.reward;
        run->currentScore = 0;
        build({row(9, 0)});
        startPlaying();
        gc->score = 7;
        gc->MissNote(100);
        ASSERT_EQ(gc->gameState, GameState::GAME_OVER);
        gc->RequestRevival();
        gc->RequestRevival();  // asked once
        gc->OnRevivalSuccess();
        gc->gameOver();
        EXPECT_EQ(run->currentScore, c.added);
        EXPECT_EQ(fake->scenes.size(), c.scene ? 1u : 0u);
        engine::destroy(gc->gameObject());
        step();
    }
}

TEST_F(RoundTest, LateRevivalAnswerNeverReachesALaterRound) {
    fake->reward = FakeServices::Reward::Hold;
    build({row(9, 0)});
    startPlaying();
    gc->score = 5;
    gc->MissNote(100);
    gc->RequestRevival();
    engine::destroy(gc->gameObject());
    step();
    build({row(9, 0)});
    fake->heldSuccess();
    EXPECT_EQ(run->currentScore, 0);
    EXPECT_TRUE(fake->scenes.empty());
}

TEST_F(RoundTest, BadSpeedAndBpmUseDefaults) {
    build({row(9, 0)}, 0, 0, -20);
    EXPECT_FLOAT_EQ(gc->boxSpeed, 8.f);
    EXPECT_FLOAT_EQ(gc->timeMoving, 1.f);
    EXPECT_FLOAT_EQ(gc->focusInterval, 4 * 60.f / 120.f);
}

// Taps through the real input path when a box is just above the line; every box PERFECT.
TEST_F(RoundTest, BotPlaysPerfectAndScoresTheFormula) {
    std::vector<std::string> rows;
    const int n = 10;
    for (int i = 0; i < n; ++i) rows.push_back(row(0.5 + 0.5 * i, i % 4));
    build(rows);
    music->songLength = 0.5 + 0.5 * n + 1.5;
    startPlaying();
    int finger = 1;
    std::vector<int> down;
    int perfect = 0;
    int pressedId = 0;
    for (int frame = 0; frame < 60 * 12 && fake->scenes.empty(); ++frame) {
        for (int f : down) input().touch(f, engine::TouchPhase::Ended, 0, kLineY);
        down.clear();
        for (BoxBase* b : boxes()) {
            const float d = b->worldY() - kLineY;
            if (!b->isOpponent && !b->isTouched && d >= 0.15f && d < 0.45f && b->boxID > pressedId) {
                pressedId = b->boxID;
                input().touch(finger, engine::TouchPhase::Began, kLaneX[b->lane], kLineY + 3);
                down.push_back(finger++);
            }
        }
        const int before = gc->perfectCombo;
        step();

        if (gc->perfectCombo > before) perfect += gc->perfectCombo - before;
    }
    EXPECT_EQ(perfect, n);
    EXPECT_EQ(gc ? gc->missCount : -1, 0);
    EXPECT_EQ(run->currentScore, n * (n + 1) / 2 + (3 + 1) * n);  // 95 at normal
}

}  // namespace

namespace {

// A finger kept down on a long box until the box slides past the line scores the box's whole
// size whatever the frame rate (the last hold sample may come a step before the top passes).
class RoundHoldAtFrameRate : public RoundTest, public ::testing::WithParamInterface<int> {
public:
    RoundHoldAtFrameRate() { appConfig.fixedStep = 1.0 / GetParam(); }
};

TEST_P(RoundHoldAtFrameRate, HeldLongBoxScoresItsWholeSize) {
    build({row(1.0, 2, true, 0.6125)});  // size 4.9 at speed 8: just over three box sizes
    music->songLength = 4;
    startPlaying();
    BoxBase* held = nullptr;
    for (int frame = 0; frame < GetParam() * 6 && !held; ++frame) {
        for (BoxBase* b : boxes()) {
            const float d = b->worldY() - kLineY;
            if (!b->isOpponent && !b->isTouched && d >= 0 && d < 8.f / GetParam()) {
                input().touch(7, engine::TouchPhase::Began, kLaneX[b->lane], kLineY + 3);
                held = b;
            }
        }
        step();
    }
    ASSERT_NE(held, nullptr);
    engine::Ref<BoxBase> box(held);
    ASSERT_TRUE(runUntil([&] { return !box || box->isTouchEnded; }, 3));
    input().touch(7, engine::TouchPhase::Ended, kLaneX[2], kLineY + 3);
    step();
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_EQ(gc->score, 4 + 3 + 1);  // ceil(4.9 / 1.6) + PERFECT at combo 1 + normal
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RoundHoldAtFrameRate, ::testing::Values(24, 30, 60, 144));

}  // namespace

namespace {

using namespace round_test;

// A press is judged where its box stood at the press's own time, not at the frame that sees it:
// a box that has slid past the line by the frame was on the line at the press.
class RoundPressTime : public RoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoundPressTime, JudgedWhereTheBoxStoodAtItsTime) {
    const bool withTime = GetParam();
    build({row(3.0, 1)});
    music->songLength = 10;
    startPlaying();
    const float step1 = gc->boxSpeed * static_cast<float>(app().config().fixedStep);
    BoxBase* box = nullptr;
    ASSERT_TRUE(runUntil([&] {
        for (BoxBase* b : boxes()) box = b;
        return box != nullptr;
    }, 10));
    // Steps until the box stands well past the PERFECT distance below the line at the next frame.
    const float past = 2.5f * GameController::PERFECT_DISTANCE;
    while (box->worldY() - kLineY - step1 > -past) step();
    const float atFrame = box->worldY() - kLineY - step1;
    const double age = -atFrame / gc->boxSpeed;  // how long before that frame it was on the line
    const double frameTime = app().time().realtimeSinceStartup + app().config().fixedStep;
    engine::Input::current().push(engine::InputEvent::touchEvent(
        7, engine::TouchPhase::Began, {kLaneX[box->lane], kLineY + 0.1f},
        withTime ? std::optional<double>(frameTime - age) : std::nullopt));
    const int before = gc->perfectCombo;
    step();
    if (withTime) {
        EXPECT_TRUE(box->isTouched);
    }
    EXPECT_EQ(gc->perfectCombo > before, withTime) << "the box was " << atFrame << " from the line at the frame";
}

// false: no time, judged at the frame (past the line: no PERFECT); true: its own time, on the line.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutTime, RoundPressTime, ::testing::Bool());

}  // namespace

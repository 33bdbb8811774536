// The round's rules as a player meets them, through the whole game on the generated songs: a
// pause and its resume, the way out at the song's end, death, the banner, the character swap and
// the counters and events a round leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/graphics/Text.h"
#include "round/GameController.h"
#include "round/chart/MusicController.h"
#include "round/chart/MusicPlayer.h"
#include "round/hud/GameUI.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/stage/Character.h"
#include "round/stage/MapData.h"
#include "scenes/round/GameScene.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

constexpr const char* kTutorial = "tutorial";  // cannot be lost: a seek past its boxes is safe
constexpr const char* kSong = "co-ut_mua-bong-may";

class RoundRules : public RoundSceneTest {
protected:
    RoundRules() { appConfig.fixedStep = 1.0 / 30.0; }
    void TearDown() override {
        GameController::notDie = false;
        RoundSceneTest::TearDown();
    }

    // Loads "Game" for the song; returns its controller once the round is set up.
    GameController* load(const std::string& song) {
        std::string error;
        EXPECT_TRUE(prepareSongRound(song, DifficultMode::normal, error)) << error;
        engine::Ref<GameController> before = GameController::THIS;
        app().scenes().load("Game");
        EXPECT_TRUE(runUntil([&] { return !before && GameController::THIS && GameController::THIS->tTapArea; }, 10));
        return GameController::THIS.get();
    }
    // Loads the round and waits until its music has played for a while.
    GameController* playing(const std::string& song, float musicSeconds = 1.f) {
        GameController* gc = load(song);
        if (!gc) return nullptr;
        EXPECT_TRUE(runUntil([&] { return gc->isPlaying() && musicTime(gc) > musicSeconds; }, 30));
        return gc;
    }
    static float musicTime(GameController* gc) { return gc->musicController->GetCurrentTimePlay(); }
    static double now() { return engine::Time::time(); }
    engine::AdOverlay* adOnScreen() {
        for (auto* o : engine::findObjectsOfType<engine::AdOverlay>())
            if (!o->closed()) return o;
        return nullptr;
    }
    int progression(const std::string& text) {
        int n = 0;
        for (const auto& e : analytics().events)
            if (e.kind == "progression" && e.text == text) ++n;
        return n;
    }
};

// ---- pause ------------------------------------------------------------------------------

// The pause button after the music has started stops the music where it is; the resume button
// waits 3 s (not a fresh count-in) and the music goes on from where it stopped.
TEST_F(RoundRules, APauseAfterTheMusicStartedResumesWhereItStoppedAfterThreeSeconds) {
    GameController* gc = playing(kTutorial, 2.f);
    ASSERT_NE(gc, nullptr);
    ASSERT_LT(std::abs(3.f - gc->timeMoving), 2.5f) << "a fresh count-in would be as long as the resume";
    ASSERT_TRUE(tap(RoundHudNames::kPause));
    EXPECT_EQ(gc->gameState, GameState::PAUSE);
    const float stopped = musicTime(gc);
    runFor(2);
    EXPECT_FLOAT_EQ(musicTime(gc), stopped) << "the music pauses with the round";

    ASSERT_TRUE(tap(RoundHudNames::kResume));
    const double resumed = now();
    EXPECT_EQ(gc->gameState, GameState::PREPARING);
    ASSERT_TRUE(runUntil([&] { return gc->isPlaying(); }, 5));
    EXPECT_NEAR(now() - resumed, 3.0, 0.15) << "the resume waits 3 s";
    EXPECT_NEAR(musicTime(gc), stopped, 0.1f);
    runFor(1);
    EXPECT_NEAR(musicTime(gc), stopped + 1.f, 0.15f) << "the music goes on from where it stopped";
}

// ---- the way out ------------------------------------------------------------------------

// At the song's end: 1 s, then the end animation, then the score and the next song's reload,
// which waits 1 s and asks for a round interstitial (isMain: the menus' gate would refuse one
// this early in the run). Each round raises the song-play counter once and names its events after
// the song and its index.
TEST_F(RoundRules, TheSongEndRunsTheEndAnimationThenReloadsThroughARoundInterstitial) {
    const int playsBefore = PlayCountPrefs::GetPlaySongCount();
    GameController* gc = playing(kTutorial);
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(PlayCountPrefs::GetPlaySongCount(), playsBefore + 1);
    const std::string name = std::string(kTutorial) + std::to_string(LevelController::ins->currentSongId);
    EXPECT_EQ(progression("Start:" + name), 1);
    EXPECT_EQ(AdsManager::ins->isShowBanner, false) << "no banner during the round";
    ASSERT_FALSE(gc->mapData->listEndAnimation.empty());
    engine::Ref<engine::GameObject> anim = gc->mapData->listEndAnimation[0];
    ASSERT_TRUE(anim && !anim->activeSelf());

    gc->musicController->SetTimePlayMusic(gc->musicController->musicPlayer->GetLength() - 1.5f);
    engine::Ref<GameController> round(gc);
    ASSERT_TRUE(runUntil([&] { return round->gameState == GameState::PRE_GAME_OVER; }, 5));
    // The result is stored as the song ends, so a game closed during the end animation keeps it.
    EXPECT_EQ(progression("Complete:" + name), 1) << "the score stored at the song's end";
    const double ended = now();
    ASSERT_TRUE(runUntil([&] { return anim && anim->activeSelf(); }, 3));
    EXPECT_NEAR(now() - ended, 1.0, 0.1) << "the end animation starts 1 s after the song's end";
    ASSERT_TRUE(runUntil([&] { return !anim->activeSelf(); }, 10));
    const double animated = now();
    ASSERT_TRUE(runUntil([&] { return adOnScreen() != nullptr; }, 3)) << "the round's interstitial";
    EXPECT_NEAR(now() - animated, 1.0, 0.1) << "the reload waits 1 s after the end animation";
    EXPECT_EQ(progression("Complete:" + name), 1) << "stored once";
    EXPECT_TRUE(round) << "the next song waits for the advertisement";

    adOnScreen()->close();
    ASSERT_TRUE(runUntil([&] { return !round && GameController::THIS && GameController::THIS->tTapArea; }, 5));
    EXPECT_EQ(GameController::THIS->songID, LevelController::ins->GetCurrentSong()->id);
    EXPECT_NE(GameController::THIS->songID, kTutorial);
    EXPECT_EQ(PlayCountPrefs::GetPlaySongCount(), playsBefore + 2) << "once for each round";
}

// Death pauses the music where it was and reports the loss under the song's progression name.
TEST_F(RoundRules, DeathPausesTheMusic) {
    GameController* gc = playing(kSong);
    ASSERT_NE(gc, nullptr);
    const std::string name = std::string(kSong) + std::to_string(LevelController::ins->currentSongId);
    gc->MissNote(100);
    ASSERT_EQ(gc->gameState, GameState::GAME_OVER);
    const float died = musicTime(gc);
    runFor(1);
    EXPECT_FLOAT_EQ(musicTime(gc), died);
    EXPECT_EQ(progression("Fail:" + name), 1);
}

// ---- banner -----------------------------------------------------------------------------

TEST_F(RoundRules, TheBannerHidesDuringTheRoundUnlessTheRemoteSwitchKeepsIt) {
    struct Case {
        int isBannerInGame;
        bool shown;
    };
    app().scenes().load("LevelSelect");
    runFor(1);
    // The switch kept on leaves the banner up, so the next round starts with it shown as well.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.isBannerInGame);
        ASSERT_TRUE(AdsManager::ins->isShowBanner) << "the banner is up before the round";
        GameConfig::isBannerInGame = c.isBannerInGame;
        ASSERT_NE(load(kTutorial), nullptr);
        EXPECT_EQ(AdsManager::ins->isShowBanner, c.shown);
    }
}

// ---- character swap ---------------------------------------------------------------------

// The song row's second-character choice reaches the round only for a song whose second
// character is unlocked; otherwise the run forgets it and the player keeps their own side.
TEST_F(RoundRules, TheCharacterSwapAppliesOnlyWhenTheSecondCharacterIsUnlocked) {
    GameController* gc = load(kSong);
    ASSERT_NE(gc, nullptr);
    const std::string own = gc->mapData->myPlayer->gameObject()->name();
    const std::string other = gc->mapData->opPlayer->gameObject()->name();
    ASSERT_NE(own, other);
    struct Case {
        int unlockMark;
        bool swapped;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.unlockMark);
        engine::Prefs::current().setInt(Song::char2Key(kSong), c.unlockMark);
        std::string error;
        ASSERT_TRUE(prepareSongRound(kSong, DifficultMode::normal, error));
        LevelController::ins->isSwapCharacter = true;
        engine::Ref<GameController> before(gc);
        app().scenes().load("Game");
        ASSERT_TRUE(runUntil([&] { return !before && GameController::THIS && GameController::THIS->tTapArea; }, 10));
        gc = GameController::THIS.get();
        EXPECT_EQ(LevelController::ins->isSwapCharacter, c.swapped);
        EXPECT_EQ(gc->mapData->myPlayer->gameObject()->name(), c.swapped ? other : own) << "the side the player sings";
    }
}

// ---- score line -------------------------------------------------------------------------

// The line under the lanes follows a real round: the bot's perfect song ends with the run's
// score plus the round's, no misses and full accuracy; a round nobody plays counts its misses.
TEST_F(RoundRules, TheScoreLineFollowsTheRound) {
    GameController::notDie = true;
    GameController* idle = playing(kSong);
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(runUntil([&] { return idle->missCount >= 3; }, 60));
    step();
    const std::string misses = " | Misses:" + std::to_string(idle->missCount) + " | ";
    EXPECT_NE(engine::findObjectOfType<GameUI>()->textInfo->text.find(misses), std::string::npos)
        << engine::findObjectOfType<GameUI>()->textInfo->text;
    GameController::notDie = false;

    addBot(false);
    GameController* gc = playing(kTutorial);
    ASSERT_NE(gc, nullptr);
    engine::Ref<GameController> round(gc);
    ASSERT_TRUE(runUntil([&] { return round->gameState == GameState::PRE_GAME_OVER; }, 120));
    const Song& song = round->currentSong();
    ASSERT_GT(round->score, 0);
    EXPECT_EQ(round->missCount, 0);
    GameUI* ui = engine::findObjectOfType<GameUI>();
    engine::ui::Text* line = ui->textInfo.get();
    ASSERT_NE(line, nullptr);
    // The run has counted the round by the song's end (and moved on to its next song): the line
    // still shows this song, with the round counted once, however often it is drawn again.
    const std::string want = GameUI::ScoreInfoText(song.singer, song.songName, LevelController::ins->currentScore, 0, 100.f);
    EXPECT_EQ(line->text, want);
    ui->UpdateScoreInfo();
    EXPECT_EQ(line->text, want);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "round/GameController.h"
#include "round/chart/LevelData.h"
#include "round/hud/GameUI.h"
#include "state/catalogue/SongData.h"
#include "state/config/GameConfig.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

struct Expected {
    int boxes = 0;
    int score = 0;
};

// The score of a perfect run, counted from the chart alone: each player box scores its length
// (1 when short, ceil(held / box size) when long, held to its full size), plus the PERFECT bonus
// (the combo when its score is added, +2) and the difficulty value. A long box adds its score
// when its top passes the line, so hits made meanwhile raise the combo it gets; a box reaching
// the line at that very moment is hit after it.
Expected perfectRun(const LevelData& chart, float speed, bool dataSwap, int difficulty) {
    struct Box {
        float hit, end;
        bool isLong;
        float size;
    };
    std::vector<Box> boxes;
    for (const ChartSegment& seg : chart.segments)
        for (const ChartSegment::Group& g : seg.notes)
            for (const ChartRow& row : g) {
                if (row.notes.empty() || row.mustHitSection == dataSwap) continue;
                const float size = std::max(row.length * speed, GameConfig::defaultBoxSize);
                const bool isLong = size >= 2.8f;
                boxes.push_back({row.start_time, isLong ? row.start_time + size / speed : row.start_time, isLong, size});
            }
    std::vector<float> hits;
    for (const Box& b : boxes) hits.push_back(b.hit);
    std::sort(hits.begin(), hits.end());
    Expected e;
    e.boxes = static_cast<int>(boxes.size());
    // Short boxes falling together take successive combo values; their sum does not depend on order.
    std::vector<Box> sorted = boxes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Box& a, const Box& b) { return a.hit < b.hit; });
    size_t hitIndex = 0;
    for (const Box& b : sorted) {
        ++hitIndex;
        int combo;
        if (b.isLong) {
            combo = static_cast<int>(std::lower_bound(hits.begin(), hits.end(), b.end) - hits.begin());
        } else {
            combo = static_cast<int>(hitIndex);
        }
        const int length = b.isLong ? static_cast<int>(std::ceil(b.size / GameConfig::defaultBoxSize)) : 1;
        e.score += length + combo + 2 + difficulty;
    }
    return e;
}

class RoundEndToEnd : public RoundSceneTest {
protected:
    void TearDown() override {
        engine::AdSettings::setFillOverride(std::nullopt);
        RoundSceneTest::TearDown();
    }
    static GameState roundState() {
        GameController* gc = engine::findObjectOfType<GameController>();
        return gc ? gc->gameState : GameState::PREPARING;
    }
};

TEST_F(RoundEndToEnd, AutoplayScoresThePerfectRunOfEveryChart) {
    const SongData songs = SongData::load();
    ASSERT_FALSE(songs.listSong.empty());
    Autoplay* bot = addBot(false);
    const DifficultMode modes[] = {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard};
    for (const Song& song : songs.listSong)
        for (DifficultMode mode : modes) {
            const int v = static_cast<int>(mode);
            SCOPED_TRACE(song.id + " " + Autoplay::difficultyName(v));
            const LevelData chart(song.id, LevelData::chartName(song.GetLevelFileName(), mode));
            ASSERT_TRUE(chart.loaded) << chart.loadError;
            const float speed = (GameConfig::defaultBoxSpeed + chart.speedOffset) * song.GetSpeedMultiple(mode);
            const Expected want = perfectRun(chart, speed, song.isDataSwap, v);

            std::string error;
            ASSERT_TRUE(prepareSongRound(song.id, mode, error)) << error;
            const size_t before = bot->reports().size();
            app().scenes().load("Game");
            ASSERT_TRUE(runUntil([&] { return bot->reports().size() > before; }, 600));
            const Autoplay::Report& r = bot->reports().back();
            EXPECT_EQ(r.song, song.id);
            EXPECT_EQ(r.misses, 0);
            EXPECT_EQ(r.boxes, want.boxes);
            EXPECT_EQ(r.perfect, r.boxes);
            EXPECT_EQ(r.score, want.score);
        }
}

// Nobody touches: the round dies; the replay screen's revival then decides.
TEST_F(RoundEndToEnd, UntouchedRoundDiesAndRevivalFollowsTheAdvertisement) {
    const struct {
        engine::AdFill fill;
        bool revived;
    } cases[] = {{engine::AdFill::Fill, true}, {engine::AdFill::Fail, false}};
    const SongData songs = SongData::load();
    ASSERT_GT(songs.listSong.size(), 1u);
    const std::string songId = songs.listSong[1].id;  // the tutorial never dies
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revived ? "fill" : "fail");
        engine::AdSettings::setFillOverride(c.fill);
        std::string error;
        ASSERT_TRUE(prepareSongRound(songId, DifficultMode::hard, error)) << error;
        app().scenes().load("Game");
        ASSERT_TRUE(runUntil([] { return roundState() == GameState::PRE_GAME_OVER || roundState() == GameState::GAME_OVER; },
                          600));
        GameController* dead = engine::findObjectOfType<GameController>();
        ASSERT_NE(dead, nullptr);
        EXPECT_GT(dead->missCount, 0);
        ASSERT_TRUE(runUntil([] { return engine::findObjectOfType<GameUI>() != nullptr; }, 10));
        engine::Ref<GameController> deadRef(dead);
        engine::findObjectOfType<GameUI>()->ShowAdsRewardToRevival();
        // A filled advertisement is watched to its reward, then closed as a player would.
        if (c.revived) {
            ASSERT_TRUE(runUntil(
                [] {
                    auto* ad = engine::findObjectOfType<engine::AdOverlay>();
                    return ad && ad->rewardGranted();
                },
                120));
            engine::findObjectOfType<engine::AdOverlay>()->close();
        }
        if (c.revived) {
            // The song reloads: a fresh round that plays again.
            ASSERT_TRUE(runUntil([&] { return !deadRef && roundState() == GameState::PLAYING; }, 60));
            EXPECT_EQ(app().scenes().activeSceneName(), "Game");
        } else {
            ASSERT_TRUE(runUntil([&] { return !deadRef || deadRef->gameState == GameState::GAME_OVER; }, 60));
            runFor(5);
            const GameController* gc = engine::findObjectOfType<GameController>();
            EXPECT_TRUE(!gc || gc->gameState != GameState::PLAYING);
        }
    }
}

// The whole program, twice on one data folder: the first launch plays the tutorial by itself;
// its high score and the next song's unlock are stored and a restart keeps them.
TEST(RoundProgram, HighScoreAndUnlockSurviveARestart) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    std::ostringstream out, err;
    engine::LogCapture log;
    ASSERT_EQ(runGame({"--headless", "--data-dir", data, "--autoplay", "--seconds", "400"}, out, err), 0) << err.str();
    ASSERT_TRUE(log.contains("autoplay: song=tutorial")) << "the first launch did not play the tutorial";
    int high = 0, unlocked = 0;
    {
        engine::Prefs prefs(data + "/prefs.sqlite");
        high = prefs.getInt("high_score_tutorial", 0);
        unlocked = prefs.getInt("unlock_song_gio-som_pho-dem-mua", 0);
    }
    EXPECT_GT(high, 0);
    EXPECT_GT(unlocked, 0);
    std::ostringstream out2, err2;
    ASSERT_EQ(runGame({"--headless", "--data-dir", data, "--seconds", "2"}, out2, err2), 0) << err2.str();
    engine::Prefs again(data + "/prefs.sqlite");
    EXPECT_EQ(again.getInt("high_score_tutorial", 0), high);
    EXPECT_EQ(again.getInt("unlock_song_gio-som_pho-dem-mua", 0), unlocked);
}

}  // namespace

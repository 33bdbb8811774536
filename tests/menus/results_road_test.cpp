// The free-play scene's results road as a player meets it: a song started from the unlock
// screen is the last song, the console's "go" shows its result, the rows show what the result
// stored, an unlocked song is presented once the result is closed, and a revival watched from
// the panel ends on the result without a loading overlay left behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "menus/panels/GameResult.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "tests/menus/SongListFixture.h"

namespace {

const std::string kPlayed = "be-suong_chiec-la-vang";

class ResultsRoad : public SongListTest {
protected:
    ResultsRoad() { engine::AdSettings::setFillOverride(engine::AdFill::Fill); }
    void TearDown() override {
        engine::AdSettings::setFillOverride(std::nullopt);
        SongListTest::TearDown();
    }
    GameResult& result() { return *menu().gameResult; }
    SongUI* rowOf(const std::string& id) {
        for (int i = 0; i < list().GetNumberOfCells(); ++i)
            if (list().listSongs[static_cast<size_t>(i)]->id == id) return rowAt(i);
        return nullptr;
    }
    bool unlockScreenUp() { return active(menu().unlockSongScreen); }
};

TEST_F(ResultsRoad, ASongFromTheUnlockScreenStartsAndIsTheLastSong) {
    // Played from the unlock screen: the song starts, named on the bar, and is the last song.
    state().setSongStatus(kPlayed, 1);
    menu().unlockSongID = kPlayed;
    menu().playUnlockSong();
    ASSERT_TRUE(runUntil([&] { return log.contains("TryToLogLevelStart index "); }, 10));
    EXPECT_EQ(state().getLastSongID(), kPlayed);
    const Song* song = state().getSongByID(kPlayed);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(menu().nameSongBottom->text, "Bài hát: " + song->songName);
    EXPECT_EQ(menu().highScoreBottom->text, "Điểm cao: 0");
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "Game"; }, 20)) << "the song starts";
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, kPlayed);
}

TEST_F(ResultsRoad, TheResultOfTheLastSongRefreshesTheRowsAndComesBeforeTheUnlockScreen) {
    state().setSongStatus(kPlayed, 1);
    state().setLastSongID(kPlayed);
    const Song* song = state().getSongByID(kPlayed);
    ASSERT_NE(song, nullptr);
    runFor(1);
    GameConfig::maxRevivalCount = 0;  // straight to the result
    // "go 3" shows that song's result.
    ASSERT_TRUE(console().run("go 3 4321"));
    step();
    ASSERT_TRUE(result().isShowGameResult());
    EXPECT_EQ(result().songNameText->text, song->songName) << "the last song, not a fixed one";
    EXPECT_EQ(result().currentScoreText->text, "4321");

    // The rows show the stars and the unlock at once; the unlock screen waits for the result.
    SongUI* played = rowOf(kPlayed);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(active(played->Stars[2])) << "three stars on the row just played";
    const std::string unlocked = menu().unlockSongID;
    ASSERT_FALSE(unlocked.empty()) << "three stars unlock a song";
    SongUI* row = rowOf(unlocked);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(active(row->playButton)) << "the unlocked song's row is playable";
    runFor(2);
    EXPECT_FALSE(unlockScreenUp()) << "not stacked over the result";
    result().hideGameResult();
    step();
    EXPECT_TRUE(unlockScreenUp()) << "presented once the result is closed";
}

TEST_F(ResultsRoad, ARevivalWatchedFromThePanelEndsOnTheResult) {
    GameConfig::maxRevivalCount = 5;
    runFor(2);  // the networks load their videos
    ASSERT_TRUE(console().run("go 1"));
    step();
    ASSERT_TRUE(result().isShowRevivalDialog());
    result().showAdsRewardToRevival();
    ASSERT_TRUE(runUntil(
        [] {
            auto* ad = engine::findObjectOfType<engine::AdOverlay>();
            return ad && ad->rewardGranted();
        },
        120));
    engine::findObjectOfType<engine::AdOverlay>()->close();
    ASSERT_TRUE(runUntil([&] { return result().isShowGameResult(); }, 5));
    EXPECT_FALSE(result().isShowRevivalDialog());
    EXPECT_TRUE(runUntil([] { return AlphaLoading::existing() == nullptr; }, 3)) << "no loading overlay left up";
}

}  // namespace

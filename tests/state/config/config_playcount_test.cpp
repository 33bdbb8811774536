#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/support/TestApp.h"

namespace {

TEST(PlayCountPrefsTest, CountersStartAtZeroAndSurviveAnAbruptEnd) {
    testing_support::TempDir dir;
    const std::string file = dir.str() + "/prefs.sqlite";
    {
        engine::App app;
        app.setService(std::make_shared<engine::Prefs>(file));
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), 0);
        EXPECT_EQ(PlayCountPrefs::GetPlaySongCount(), 0);
        PlayCountPrefs::IncreasePlaySongCount();
        PlayCountPrefs::SetPlayGameCount(PlayCountPrefs::GetPlayGameCount() + 1);
        EXPECT_EQ(PlayCountPrefs::GetPlaySongCount(), 1);
        // A second store on the same file sees the counts while the first is still open, as a
        // restarted process would after a crash.
        engine::Prefs reopened(file);
        EXPECT_EQ(reopened.getInt("number_time_play_song", -1), 1);
        EXPECT_EQ(reopened.getInt("number_time_play_game", -1), 1);
    }
}

TEST(PlayCountPrefsTest, SongCounterDoesNotWrapAtTheTop) {
    engine::App app;
    app.setService(std::make_shared<engine::Prefs>(""));
    PlayCountPrefs::SetPlaySongCount(INT_MAX);
    PlayCountPrefs::IncreasePlaySongCount();
    EXPECT_EQ(PlayCountPrefs::GetPlaySongCount(), INT_MAX);
}

}  // namespace

/*
 * Checks GameStatic against a temporary directory and newly registered engine services: which
 * preference keys its methods write, how they read back, which songs the unlock pass opens and
 * when PlaySong calls back. Tests that feed the unlock pass seed the preferences first and call
 * make afterwards, because creating the component with a catalogue already runs the pass. Song
 * status, stars and counters live in the shared Prefs service, so a second GameStatic in the same
 * test meets what the first one stored. Start-up work and the readiness wait move on when a test
 * steps or runs the app.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/DebugConsole.h"
#include "framework/loading/LoadingPort.h"
#include "menus/songlist/ListSongController.h"
#include "state/GameStatic.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/state/SongFixtures.h"
#include "tests/support/TestApp.h"

namespace {


// The one-byte content is not valid JSON, so a test that passes with such a file proves that only
// its presence counts. Parent folders are created first because the stream cannot open a file in a
// missing directory.
void touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// Separate counters let a test tell an overlay that is still open (1 start, 0 ends) from one that
// was closed twice (1 start, 2 ends).
struct CountingOverlay : ILoadingOverlay {
    int starts = 0, ends = 0;
    void StartLoading() override { ++starts; }
    void EndLoading() override { ++ends; }
};

// All three calls go into one list, so a test can compare their order as well as their number.
struct RecordingMenu : MenuPort {
    std::vector<std::string> calls;
    void setUnlockSongID(const std::string& id) override { calls.push_back("id:" + id); }
    void checkAndShowUnlockSong() override { calls.push_back("show"); }
    void reloadSongList() override { calls.push_back("reload"); }
};

class GameStateTest : public ::testing::Test {
protected:
    // GameConfig holds static values that some tests overwrite, so they are restored before each
    // test. The services must be registered before a test calls make, since creating GameStatic
    // with a catalogue reads and writes Prefs at once.
    void SetUp() override {
        ListSongController::installBuiltInTables();
        GameConfig::restoreInitialValues();
        app.setService(std::make_shared<engine::Prefs>(""));
        app.setService(std::make_shared<engine::DebugConsole>());
        app.setService(std::make_shared<engine::Paths>((dir.path() / "data").string(), (dir.path() / "assets").string()));
        app.setService(std::make_shared<engine::Resources>((dir.path() / "assets").string()));
        LoadingPort::set(overlay);
    }
    // The port is reachable from outside the fixture, so it is cleared here to keep this test's
    // overlay from staying installed for the next one.
    void TearDown() override { LoadingPort::set(nullptr); }

    engine::Prefs& prefs() { return engine::Prefs::current(); }
    GameStatic* make(std::shared_ptr<SongData> data) {
        // The result is a plain pointer that the caller does not own. It stops being usable once
        // its game object has been destroyed and the app stepped.
        return engine::GameObject::create("GameStatic")->addComponent<GameStatic>(std::move(data));
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    std::filesystem::path assets() const { return dir.path() / "assets"; }

    // Members are destroyed in reverse order, so the app declared after the directory goes away
    // before the directory its paths point into.
    testing_support::TempDir dir;
    engine::App app;
    std::shared_ptr<CountingOverlay> overlay = std::make_shared<CountingOverlay>();
};

}  // namespace

// Stored progress depends on these exact key names.
TEST_F(GameStateTest, WritersUseTheirRawKeys) {
    // Without a catalogue the unlock pass leaves its version key unwritten, so the
    // setup_song_data_version row below can only pass through its own setter.
    GameStatic* gs = make(nullptr);
    struct Row {
        const char* key;
        std::function<void()> write;
        int want;
    };
    // The rows share one store and run from top to bottom. The counter row wants 1 because nothing
    // above it has raised total_number_song_unlock, and the diamond row wants -4 because adding to
    // a missing balance starts from 0 and may go below it.
    const std::vector<Row> ints{
        {"music", [] { GameStatic::saveMusicSetting(false); }, 0},
        {"sound", [] { GameStatic::saveSoundSetting(true); }, 1},
        {"player_coin", [&] { gs->setPlayerCoin(7); }, 7},
        {"num_diamond", [] { GameStatic::addDiamond(-4); }, -4},
        {"init_player_coin_status", [&] { gs->setInitPlayerCoinStatus(1); }, 1},
        {"high_score_abc", [] { GameStatic::saveHighScore("abc", 9); }, 9},
        {"high_score_week-3", [] { GameStatic::saveHighScore("week-3", 5); }, 5},
        {"high_score_star_abc", [] { GameStatic::saveHighScoreStar("abc", 2); }, 2},
        {"high_number", [] { GameStatic::saveHighNumber(12); }, 12},
        {"tutorial", [] { GameStatic::setTutorial(1); }, 1},
        {"total_number_song_unlock", [&] { gs->countTotalNumberSongUnlock(); }, 1},
        {"unlock_song_abc", [&] { gs->setSongStatus("abc", 1); }, 1},
        {"ads_song_abc", [&] { gs->setNumberAdsOfSong("abc", 2); }, 2},
        {"favorite_song_abc", [&] { gs->setFavoriteSong("abc", 1); }, 1},
        {"unlock_ball_4", [] { GameStatic::unLockBall(4); }, 1},
        {"ball_id", [] { GameStatic::saveBallSelected(3); }, 3},
        {"setup_song_data_version", [&] { gs->setupStatusListSong(16); }, 16},
        {"recent_add_new_songs", [] { GameStatic::SetRecentAddNewSongsFlag(1); }, 1},
        {"song_data_version", [&] { gs->SetSongDataVersion(8); }, 8},
        {"list_song_version", [&] { gs->setListSongVersion(9); }, 9},
        {"number_song_client", [&] { gs->setNumberSongClient(41); }, 41},
        {"remove_ads", [&] { gs->setRemoveAdsFlag(1); }, 1},
        {"is_banned", [&] { gs->setBannedStatus(1); }, 1},
        {"click_ads_2", [] { GameStatic::setClickAdsID(2, 5); }, 5},
    };
    for (const auto& r : ints) {
        r.write();
        // The first row stores 0, which a reader with a default of 0 could not tell from a missing
        // key. Checking hasKey and using -999, a value no row wants, keeps the two cases apart.
        EXPECT_TRUE(prefs().hasKey(r.key)) << r.key;
        EXPECT_EQ(prefs().getInt(r.key, -999), r.want) << r.key;
    }
    struct SRow {
        const char* key;
        std::function<void()> write;
        const char* want;
    };
    // List setters take text that is already joined with commas and store it unchanged. The two
    // names with accented letters show that non-ASCII bytes come back intact.
    const std::vector<SRow> strings{
        {"last_song_id", [&] { gs->setLastSongID("abc"); }, "abc"},
        {"last_songs_unlock", [&] { gs->setListLastSongsUnlock("a,b"); }, "a,b"},
        {"song_info_abc", [] { GameStatic::setSongInfo("abc", "{}"); }, "{}"},
        {"song_name_abc", [&] { gs->setSongName("abc", "Tên"); }, "Tên"},
        {"singer_name_abc", [&] { gs->setSingerName("abc", "Ca sĩ"); }, "Ca sĩ"},
        {"list_new_song_id", [&] { gs->setListNewSong("x,y"); }, "x,y"},
        {"list_song_extra_id", [&] { gs->setListSongsExtra("e"); }, "e"},
        {"game_data", [] { GameStatic::saveGameData("g"); }, "g"},
        {"game_config", [&] { gs->setGameConfig("c"); }, "c"},
        {"one_signal_player_id", [] { GameStatic::setOneSignalPlayerID("p"); }, "p"},
    };
    for (const auto& r : strings) {
        r.write();
        EXPECT_EQ(prefs().getString(r.key, "<none>"), r.want) << r.key;
    }
}

// Nothing is stored at first, so the opening checks pin the fallback of each reader. The table
// then writes raw integers under the keys, bypassing the setters, to reach values the setters are
// not normally given.
TEST_F(GameStateTest, MissingKeysReadAsDefaultsAndFlagsTestTheirValue) {
    GameStatic* gs = make(nullptr);
    EXPECT_TRUE(GameStatic::isMusicEnale());
    EXPECT_TRUE(GameStatic::isSoundEnale());
    EXPECT_EQ(gs->GetSongDataVersion(), 5);
    EXPECT_EQ(gs->getListSongVersion(), 5);
    EXPECT_EQ(gs->getNumberSongClient(), 40);
    // With no last song stored, the reader falls back to the first id of the built-in table, which
    // is why the fixture installs that table before anything else.
    EXPECT_EQ(gs->getLastSongID(), std::string(ListSongController::listSongIds.front()));
    EXPECT_TRUE(gs->getListLastSongsUnlock().empty());
    EXPECT_EQ(GameStatic::getOneSignalPlayerID(), "");
    EXPECT_FALSE(GameStatic::canContinue());

    // Value 2: readers testing "= 1" say no, those testing "> 0" or "!= 0" say yes.
    struct Row {
        const char* key;
        std::function<bool()> read;
        bool wantAt2;
        bool wantAtMinus1;
    };
    const std::vector<Row> rows{
        {"music", [] { return GameStatic::isMusicEnale(); }, false, false},
        {"sound", [] { return GameStatic::isSoundEnale(); }, false, false},
        {"tutorial", [] { return GameStatic::isTutorial(); }, false, false},
        {"unlock_ball_1", [] { return GameStatic::isUnlockBall(1); }, false, false},
        {"is_banned", [&] { return gs->isBanned(); }, false, false},
        {"unlock_song_x", [&] { return gs->isSongUnlock("x"); }, true, false},
        {"favorite_song_x", [&] { return gs->isFavoriteSong("x"); }, true, false},
        {"init_player_coin_status", [&] { return gs->isInitPlayerCoin(); }, true, false},
        {"remove_ads", [] { return GameStatic::isRemoveAds(); }, true, false},
        {"click_ads_1", [] { return GameStatic::isClickAdsID(1); }, true, true},
    };
    for (const auto& r : rows) {
        prefs().setInt(r.key, 2);
        EXPECT_EQ(r.read(), r.wantAt2) << r.key;
        // A value of -1 separates the two kinds of reader that agree at 2: "> 0" turns to no,
        // while "!= 0" stays yes. In this table only click_ads_1 is of the second kind.
        prefs().setInt(r.key, -1);
        EXPECT_EQ(r.read(), r.wantAtMinus1) << r.key;
    }
}

// The return value tells whether a new best was set. A tie does not count: after 10, another 10 is
// refused and 11 is accepted.
TEST_F(GameStateTest, HighScoresStoreOnlyHigherValues) {
    EXPECT_TRUE(GameStatic::saveHighScore("song", 10));
    EXPECT_FALSE(GameStatic::saveHighScore("song", 10));
    EXPECT_TRUE(GameStatic::saveHighScore("song", 11));
    EXPECT_EQ(GameStatic::getHighScore("song"), 11);

    EXPECT_TRUE(GameStatic::saveHighScoreStar("id", 5));
    // Five stars are accepted as a new best but read back as 3, the highest star value, and a
    // following save of 3 is not seen as higher.
    EXPECT_EQ(GameStatic::getHighScoreStar("id"), 3);
    EXPECT_FALSE(GameStatic::saveHighScoreStar("id", 3));

    EXPECT_TRUE(GameStatic::saveHighNumber(4));
    EXPECT_FALSE(GameStatic::saveHighNumber(2));
    EXPECT_EQ(GameStatic::getHighNumber(), 4);
}

TEST_F(GameStateTest, ThresholdsAndLastUnlockedList) {
    GameStatic* gs = make(nullptr);
    // Under the default tables only n = 0 costs a single video or star; from 1 upwards both
    // thresholds are 3. The value 99999 lies past the last table entry and so takes the configured
    // tail value.
    const std::vector<std::tuple<int, int, int>> thresholds{// n, ads, stars
                                                            {0, 1, 1}, {1, 3, 3}, {2, 3, 3}, {5, 3, 3}, {99999, 3, 3}};
    for (auto [n, ads, stars] : thresholds) {
        EXPECT_EQ(gs->getNumberAdsNeedToUnLock(n), ads) << n;
        EXPECT_EQ(gs->getNumberStarNeedToUnLock(n), stars) << n;
    }
    GameConfig::numAdsToUnlockSong = 7;  // only the tail past the tables moves
    EXPECT_EQ(gs->getNumberAdsNeedToUnLock(99999), 7);
    EXPECT_EQ(gs->getNumberAdsNeedToUnLock(1), 3);

    // The stored list keeps the two newest ids with the newest last: adding c to "a,b" drops a and
    // leaves "b,c". An empty list must give "c" without a leading comma.
    const std::vector<std::pair<std::string, std::string>> lastUnlock{{"", "c"}, {"a", "a,c"}, {"a,b", "b,c"}};
    for (const auto& [stored, want] : lastUnlock) {
        gs->setListLastSongsUnlock(stored);
        gs->setLastSongsUnlock("c");
        EXPECT_EQ(prefs().getString("last_songs_unlock"), want) << stored;
    }
    gs->setListLastSongsUnlock("a,b");
    EXPECT_EQ(gs->getListLastSongsUnlock(), (std::vector<std::string>{"a", "b"}));
}

// Covers the lookups that depend on catalogue order, which is tutorial, s1, s2, s3, s4 at indexes
// 0 to 4.
TEST_F(GameStateTest, LockedSongLookups) {
    GameStatic* gs = make(fiveSongs());  // the unlock pass opens "tutorial"
    struct Row {
        std::vector<std::string> unlocked;
        // Index of the song just before the first locked one: with s4 (index 4) as the only locked
        // song the result is 3. It is also 0 when nothing is locked or when the very first song
        // is, so 0 alone does not tell these cases apart.
        int firstLock;
        // Locked ids in catalogue order, without the id passed in and cut at the given count. In
        // the first row s1, s2, s3 and s4 are locked: s2 is skipped as the argument, and s4 falls
        // past the limit of 2.
        std::vector<std::string> toUnlock;  // getListSongIDToUnlock("s2", 2)
    };
    const std::vector<Row> rows{
        {{"tutorial"}, 0, {"s1", "s3"}},
        {{"tutorial", "s1", "s2", "s3"}, 3, {"s4"}},
        {{"tutorial", "s1", "s2", "s3", "s4"}, 0, {}},
    };
    for (const auto& r : rows) {
        // Status values stay in Prefs between rows, so every song is locked again before the row's
        // own list is opened.
        for (const char* id : {"tutorial", "s1", "s2", "s3", "s4"}) gs->setSongStatus(id, 0);
        for (const auto& id : r.unlocked) gs->setSongStatus(id, 1);
        EXPECT_EQ(gs->getFirstSongLock(), r.firstLock);
        EXPECT_EQ(gs->getListSongIDToUnlock("s2", 2), r.toUnlock);
        // A song must be in exactly one of the two lists, so the sizes add up to the catalogue's
        // five whatever the row unlocks.
        EXPECT_EQ(gs->getListSongLocked().size() + gs->getListSongUnLocked().size(), 5u);
    }
    gs->setSongStatus("tutorial", 0);
    EXPECT_EQ(gs->getFirstSongLock(), 0);  // first song locked

    // Both ends of the catalogue and an unknown id give null, so callers have to test the result
    // before using it.
    EXPECT_EQ(gs->getPreviousSong("tutorial"), nullptr);
    EXPECT_EQ(gs->getPreviousSong("s1")->id, "tutorial");
    EXPECT_EQ(gs->getNextSong("s4"), nullptr);
    EXPECT_EQ(gs->getNextSong("nope"), nullptr);
    EXPECT_EQ(gs->getSongByID("S1"), nullptr);  // exact comparison
}

TEST_F(GameStateTest, UnlockPassRunsOncePerVersion) {
    GameStatic* gs = make(fiveSongs());
    EXPECT_TRUE(gs->isSongUnlock("tutorial"));
    EXPECT_EQ(gs->getListSongUnLocked().size(), 1u);
    EXPECT_EQ(prefs().getInt("setup_song_data_version"), 16);

    // Stars earned later do nothing until the version moves on.
    GameStatic::saveHighScoreStar("s1", 3);
    // Three stars on s1 would open s2 if the pass ran again. The second instance finds version 16
    // already stored and skips it; gs can be asked about the outcome because both instances read
    // the same keys.
    make(fiveSongs());
    EXPECT_FALSE(gs->isSongUnlock("s2"));
}

TEST_F(GameStateTest, UnlockPassWithStarsAndAdsCountsAsBefore) {
    // Each pair is an exclusive upper bound for the count c and the videos needed below it: c = 0
    // needs 1, c = 3 needs 2, and c = 4 already needs 5.
    GameConfig::adsToUnlockTable = {{1, 1}, {4, 2}, {99999, 5}};
    GameStatic::saveHighScoreStar("s1", 3);        // s1 mastered, so s2 opens in the first walk
    prefs().setInt("high_score_star_tutorial", 3);  // unlocked and mastered: counted twice
    prefs().setInt("ads_song_s3", 5);
    prefs().setInt("ads_song_s4", 2);
    // First walk: tutorial, s1, s2 (c = 3). Second walk: tutorial and s1 again (c = 5), s3 by
    // ads (needs 5 at c = 5), s4 stays (needs 5 at c = 6, has 2; it would open at c = 3).
    GameStatic* gs = make(fiveSongs());
    for (const char* id : {"tutorial", "s1", "s2", "s3"}) EXPECT_TRUE(gs->isSongUnlock(id)) << id;
    EXPECT_FALSE(gs->isSongUnlock("s4"));
}

// The second walk counts every mastered song again, unlocked or not, and the count moves the ads
// threshold: with the wrong count s3 would open on its two videos as well.
TEST_F(GameStateTest, UnlockPassSecondWalkCountsMasteredSongsAgain) {
    GameConfig::adsToUnlockTable = {{1, 1}, {4, 2}, {99999, 5}};
    prefs().setInt("high_score_star_tutorial", 3);  // opens s1 in the first walk (c = 2)
    prefs().setInt("ads_song_s2", 2);
    prefs().setInt("ads_song_s3", 2);
    // Second walk: tutorial again (c = 3); s2 needs 2 at c = 3 (c = 4); s3 needs 5 at c = 4.
    GameStatic* gs = make(fiveSongs());
    for (const char* id : {"tutorial", "s1", "s2"}) EXPECT_TRUE(gs->isSongUnlock(id)) << id;
    EXPECT_FALSE(gs->isSongUnlock("s3")) << "the count left out the songs already unlocked";
}

// A scene without the catalogue must not use up the pass.
TEST_F(GameStateTest, UnlockPassWithoutCatalogueStaysPending) {
    // The capture has to exist before make, because the error is logged while the component is
    // being created.
    engine::LogCapture log;
    make(nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Song Data is null"));
    // The missing key is what keeps the pass pending. Had the version been written here, the
    // instance created below would skip the pass and leave tutorial locked.
    EXPECT_FALSE(prefs().hasKey("setup_song_data_version"));
    GameStatic* gs = make(fiveSongs());
    EXPECT_TRUE(gs->isSongUnlock("tutorial"));
}

// Unlocking has two parts: the stored state, which must change with or without a menu, and the
// notification, which needs a live one.
TEST_F(GameStateTest, UnlockSongTalksToTheMenuOnlyWhileItLives) {
    GameStatic* gs = make(fiveSongs());
    auto menu = std::make_shared<RecordingMenu>();
    gs->mainUI = PortRef<MenuPort>(menu);
    gs->UnlockSong("s2", true);
    // The id has to arrive first because the show call takes no argument, and the reload comes
    // last so that the list is rebuilt after the new status is known.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"id:s2", "show", "reload"}));
    EXPECT_TRUE(gs->isSongUnlock("s2"));
    EXPECT_EQ(gs->getTotalNumberSongUnlock(), 1);

    // PortRef does not keep the menu alive, so dropping the only shared pointer empties the
    // reference held by gs. The next unlock then logs a warning in place of the three calls.
    menu.reset();  // the menu's scene is gone
    engine::LogCapture log;
    gs->UnlockSong("s3", true);
    EXPECT_TRUE(gs->isSongUnlock("s3"));
    EXPECT_EQ(gs->getListLastSongsUnlock(), (std::vector<std::string>{"s2", "s3"}));
    EXPECT_EQ(gs->getTotalNumberSongUnlock(), 2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no main menu"));
}

TEST_F(GameStateTest, RandomUnlockHandlesOneOrNoLockedSong) {
    GameStatic* gs = make(fiveSongs());
    // setSongStatus opens songs without raising the total, so the count of 1 checked below comes
    // from the single random draw alone.
    for (const char* id : {"s1", "s2", "s3"}) gs->setSongStatus(id, 1);
    gs->unlockRandomSong(false);  // only s4 is locked: it is the one drawn
    EXPECT_TRUE(gs->isSongUnlock("s4"));
    gs->unlockRandomSong(false);  // nothing locked: nothing happens
    EXPECT_EQ(gs->getTotalNumberSongUnlock(), 1);

    // Now s2, s3 and s4 are locked and the draw picks from the first two. The checks hold for
    // either pick: s4 stays locked and two locked songs remain.
    for (const char* id : {"s2", "s3", "s4"}) gs->setSongStatus(id, 0);
    gs->unlockRandomSong(false);
    EXPECT_FALSE(gs->isSongUnlock("s4"));  // the last locked song is never drawn
    EXPECT_EQ(gs->getListSongLocked().size(), 2u);
}

TEST_F(GameStateTest, BadStoredTextsAndOverflowsAreHandled) {
    // Valid JSON of the wrong shape must not block later purchases from being logged. The object
    // is dropped with a warning and a new array is started that holds just the new entry.
    prefs().setString("log_buy_coin_data", "{\"not\":\"an array\"}");
    engine::LogCapture log;
    GameStatic::logBuyCoin("pack1", 100, 250, "t-1", true);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "log_buy_coin_data"));
    EXPECT_EQ(prefs().getString("log_buy_coin_data"),
              R"([{"pack_id":"pack1","coin_add":100,"player_coin":250,"transaction_id":"t-1"}])");
    GameStatic::logBuyCoin("pack2", 1, 2, "t-2", false);
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 2u);
    GameStatic::clearLogBuyCoinData();
    EXPECT_FALSE(prefs().hasKey("log_buy_coin_data"));

    // Only a JSON object counts as song info. Empty text, an array, a bare string and broken JSON
    // all read back as no value, so callers need one check for every case.
    for (const char* text : {"", "[1,2]", "\"text\"", "{broken"}) {
        GameStatic::setSongInfo("x", text);
        EXPECT_FALSE(GameStatic::getSongInfo("x").has_value()) << text;
    }
    GameStatic::setSongInfo("x", R"({"song_id":"x"})");
    ASSERT_TRUE(GameStatic::getSongInfo("x").has_value());

    // The balance stops at the limits of int, since signed overflow is undefined behaviour:
    // INT_MAX - 1 plus 10 gives INT_MAX. Zero is not a limit, so 3 minus 5 gives -2.
    prefs().setInt("num_diamond", INT_MAX - 1);
    EXPECT_EQ(GameStatic::addDiamond(10), INT_MAX);
    prefs().setInt("num_diamond", INT_MIN + 1);
    EXPECT_EQ(GameStatic::addDiamond(-10), INT_MIN);
    prefs().setInt("num_diamond", 3);
    EXPECT_EQ(GameStatic::addDiamond(-5), -2);
}

TEST_F(GameStateTest, SongDataPresence) {
    GameStatic* gs = make(nullptr);
    std::string builtIn(ListSongController::listSongIds.front());
    // The cast to unsigned char is required because toupper is undefined for negative values,
    // which a plain char can hold.
    for (auto& c : builtIn) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(gs->hasSongData(builtIn));  // any letter case, no file needed

    EXPECT_FALSE(gs->hasSongData("downloaded"));
    touch(data() / "downloaded.json");
    EXPECT_TRUE(gs->hasSongData("downloaded"));

    // This file really exists one level above the data folder, so "../outside" would be found if
    // the id were simply joined to the path. The refusal therefore comes from the id itself.
    touch(dir.path() / "outside.json");
    // The explicit length of 3 keeps the zero byte inside the string; built from the literal
    // alone, it would end after "x" and test an ordinary id.
    for (const std::string& bad : std::vector<std::string>{"../outside", "a/b", "a\\b", "..", std::string("x\0y", 3), ""})
        EXPECT_FALSE(gs->hasSongData(bad)) << bad;
}

TEST_F(GameStateTest, StartCountsTheLaunchAndNewListsRoundTrip) {
    GameStatic* gs = make(nullptr);
    EXPECT_EQ(GameStatic::ins.get(), gs);
    // The instance is published on creation, but the launch is counted in the first step, so the
    // flag changes and the play count reaches 1 only after it.
    EXPECT_FALSE(gs->isFirstTime);
    app.step();
    EXPECT_TRUE(gs->isFirstTime);
    EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), 1);

    gs->addSongExtra("e1");
    gs->addSongExtra("e2");
    EXPECT_EQ(gs->getListSongsExtra(), (std::vector<std::string>{"e1", "e2"}));
    EXPECT_EQ(prefs().getInt("recent_add_new_songs"), 1);

    // No value means that no list was ever saved, which differs from a saved empty list. The list
    // is kept in its own file in the data folder.
    EXPECT_FALSE(GameStatic::GetListAllSongsFromServer().has_value());
    GameStatic::SetListAllSongsFromServer({"a", "b"});
    EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(std::filesystem::exists(data() / "list_all_songs_from_server.dat"));

    engine::destroy(gs->gameObject());
    app.step();
    EXPECT_EQ(GameStatic::ins.get(), nullptr);  // no dangling instance after its scene
}

// ---- play readiness ----------------------------------------------------------------------

TEST_F(GameStateTest, PackagedVocalSongCallsBackOnceAndEndsTheOverlay) {
    GameStatic* gs = make(nullptr);
    Song song("vocal", "", "Vocal", "singer", false, false, false, true);
    touch(assets() / "MusicData/vocal_Inst.mp3");
    touch(assets() / "MusicData/vocal_Voices.mp3");
    int calls = 0;
    engine::LogCapture log;
    gs->PlaySong(song, [&] { ++calls; });
    // Running on after the song is ready gives a repeated callback or a second end of the overlay
    // the chance to show up.
    app.runFor(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlay->starts, 1);
    EXPECT_EQ(overlay->ends, 1);
    EXPECT_TRUE(log.contains("isSongDataReady :: True -- isSongAudioReady :: True"));
}

TEST_F(GameStateTest, ReadinessWaitsForEveryTrackAndForLateData) {
    GameStatic* gs = make(nullptr);
    Song song("late", "", "Late", "singer", false, false, true, true);
    // Tracks may come from different places: this one lies in the data folder and the voices track
    // later appears under assets. One track alone must not end the wait.
    touch(data() / "MusicData/late_Inst.mp3");  // the voices track is missing
    int calls = 0;
    gs->PlaySong(song, [&] { ++calls; });
    app.runFor(1);
    EXPECT_EQ(calls, 0);
    touch(assets() / "MusicData/late_Voices.mp3");
    touch(data() / "late.json");
    // The files appear while the wait is running, so this only passes if the readiness check is
    // repeated and not decided once at the start.
    app.runFor(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlay->ends, 1);
}

// A song outside the built-in table whose chart and tracks come with the game (the tutorial)
// is ready at once; a packaged chart with no tracks still waits.
TEST_F(GameStateTest, PackagedChartAndTracksCountAsTheSongsData) {
    GameStatic* gs = make(nullptr);
    EXPECT_FALSE(gs->hasSongData("tutorial"));
    touch(assets() / "Level/tutorial.json");
    EXPECT_TRUE(gs->hasSongData("tutorial"));
    // A chart may be .json or .txt. The .mp3 placed in the same folder below shows that the
    // extension matters and not just the file name.
    touch(assets() / "Level/other.txt");
    EXPECT_TRUE(gs->hasSongData("other"));
    touch(assets() / "Level/stray.mp3");
    EXPECT_FALSE(gs->hasSongData("stray"));

    touch(assets() / "MusicData/tutorial_Inst.mp3");
    touch(assets() / "MusicData/tutorial_Voices.mp3");
    Song tutorial("tutorial", "", "Tutorial", "singer", true, false, true, true);
    Song chartOnly("other", "", "Other", "singer", true, false, true, false);
    int ready = 0, chartOnlyReady = 0;
    engine::LogCapture log;
    gs->PlaySong(tutorial, [&] { ++ready; });
    // Two waits run side by side on one component. The second call must not cancel the first, and
    // the first finishing must not release the second.
    gs->PlaySong(chartOnly, [&] { ++chartOnlyReady; });
    app.runFor(1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(chartOnlyReady, 0);
    EXPECT_TRUE(log.contains("isSongDataReady :: True -- isSongAudioReady :: True"));
}

TEST_F(GameStateTest, MissingSongGivesUpAtTheBound) {
    GameStatic* gs = make(nullptr);
    Song song("missing", "", "Missing", "singer", false, false, true, false);
    int calls = 0;
    engine::LogCapture log;
    gs->PlaySong(song, [&] { ++calls; });
    // The run stops one short of the limit and then goes one past it, so the bound is checked from
    // both sides without depending on the exact frame.
    app.runFor(GameStatic::kReadyWaitLimit - 1);
    EXPECT_EQ(overlay->ends, 0);  // still waiting
    app.runFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(overlay->ends, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "giving up"));
    // Another full limit passes to show that the wait is really over: it neither closes the
    // overlay again nor starts a new attempt.
    app.runFor(GameStatic::kReadyWaitLimit);
    EXPECT_EQ(overlay->ends, 1);
}

TEST_F(GameStateTest, StoppedWaitEndsTheOverlayWithoutCallback) {
    GameStatic* gs = make(nullptr);
    Song song("missing", "", "Missing", "singer", false, true, true, false);
    int calls = 0;
    gs->PlaySong(song, [&] { ++calls; });
    app.runFor(1);
    // The component is destroyed in the middle of its wait. The overlay still has to be closed or
    // it would stay on screen, while the callback must not run for a song that never became ready.
    engine::destroy(gs->gameObject());
    app.step();
    EXPECT_EQ(overlay->ends, 1);
    EXPECT_EQ(calls, 0);
}

/*
 * Fixes the rules of a single Song: the file names it derives, its speed per difficulty, its
 * accent-free names, and the stored unlock of the second character. The fixture puts a Prefs
 * service into the app first, because the unlock is read from and written to it. Adding and
 * clearing songs through SongData is covered as well, mainly because its argument order differs
 * from the Song constructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "menus/songlist/ListSongController.h"
#include "state/catalogue/Song.h"
#include "state/catalogue/SongData.h"

namespace {

class SongTest : public ::testing::Test {
protected:
    void SetUp() override { app.setService(std::make_shared<engine::Prefs>("")); }
    engine::Prefs& prefs() { return engine::Prefs::current(); }
    engine::App app;
};

TEST_F(SongTest, FileNamesFollowFileIdThenId) {
    struct Case {
        const char* id;
        const char* fileId;
        bool hasVocal;
        const char* level;
        const char* inst;
        const char* voices;
    };
    // The base name is fileId, or id when fileId is empty. The _Inst and _Voices suffixes are
    // added when the song has vocals, so id "abc" with fileId "xyz" gives "xyz_Inst"; without
    // vocals all three names are the same.
    const Case cases[] = {
        {"abc", "", true, "abc", "abc_Inst", "abc_Voices"},
        {"abc", "", false, "abc", "abc", "abc"},
        {"abc", "xyz", true, "xyz", "xyz_Inst", "xyz_Voices"},
        {"abc", "xyz", false, "xyz", "xyz", "xyz"},
    };
    for (const auto& c : cases) {
        Song s(c.id, c.fileId, "n", "s", false, false, true, c.hasVocal);
        EXPECT_EQ(s.GetLevelFileName(), c.level) << c.id << "/" << c.fileId;
        EXPECT_EQ(s.GetInstFileId(), c.inst) << c.id << "/" << c.fileId << " vocal " << c.hasVocal;
        EXPECT_EQ(s.GetVoicesFileId(), c.voices) << c.id << "/" << c.fileId << " vocal " << c.hasVocal;
    }
}

TEST_F(SongTest, SpeedPerDifficultyAndDefaults) {
    Song plain;
    Song built("a", "", "n", "s", true, true, false, false);
    for (const Song* s : {&plain, &built}) {
        for (auto m : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard})
            EXPECT_FLOAT_EQ(s->GetSpeedMultiple(m), 1.f);
        // The constructor takes no week, so a built song keeps the same default of 1 as a plain
        // one.
        EXPECT_EQ(s->week, 1);
    }
    EXPECT_TRUE(plain.hasVocal);
    EXPECT_TRUE(plain.hasSongData);
    EXPECT_FALSE(plain.unlock);

    Song s;
    // Three different values, none equal to the default 1, so a mixed-up difficulty or an ignored
    // field shows.
    s.speedMultipleEasy = 0.5f;
    s.speedMultiple = 1.5f;
    s.speedMultipleHard = 2.5f;
    EXPECT_FLOAT_EQ(s.GetSpeedMultiple(DifficultMode::easy), 0.5f);
    EXPECT_FLOAT_EQ(s.GetSpeedMultiple(DifficultMode::normal), 1.5f);
    EXPECT_FLOAT_EQ(s.GetSpeedMultiple(DifficultMode::hard), 2.5f);
    // A difficulty read back from storage as a stray int plays at normal speed, with a log line.
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(s.GetSpeedMultiple(static_cast<DifficultMode>(7)), 1.5f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Unknown difficulty 7"));
}

TEST_F(SongTest, ConstructorTakesIdFirstAndFoldsNames) {
    Song s("id1", "file1", "Đường Phố", "Bé Sương", true, true, false, false);
    EXPECT_EQ(s.id, "id1");
    EXPECT_EQ(s.fileId, "file1");
    EXPECT_EQ(s.songName, "Đường Phố");
    EXPECT_EQ(s.singer, "Bé Sương");
    EXPECT_TRUE(s.unlock);
    EXPECT_TRUE(s.IsOnline);
    EXPECT_FALSE(s.hasSongData);
    EXPECT_FALSE(s.hasVocal);
    // Đ has no Unicode decomposition, so removing combining marks would not be enough to get
    // "Duong"; folding has to map that letter itself.
    EXPECT_EQ(s.songNameUnicode, "Duong Pho");
    EXPECT_EQ(s.singerUnicode, "Be Suong");

    s.songName = "Cầu Vồng";
    s.singer = "Mây";
    // The folded names are separate copies, so code that changes songName or singer has to call
    // this to bring them up to date.
    s.UpdateUnicodeNames();
    EXPECT_EQ(s.songNameUnicode, "Cau Vong");
    EXPECT_EQ(s.singerUnicode, "May");
}

TEST_F(SongTest, AddSongTakesNameFirst) {
    SongData data;
    // The order here is name, fileId, singer, id, while the Song constructor takes id, fileId,
    // name, singer. All four are strings, so swapped arguments still compile.
    data.AddSong("Bài Hát Mới", "file", "Cô Út", "the-id");
    ASSERT_EQ(data.listSong.size(), 1u);
    const Song& s = data.listSong[0];
    EXPECT_EQ(s.songName, "Bài Hát Mới");
    EXPECT_EQ(s.fileId, "file");
    EXPECT_EQ(s.singer, "Cô Út");
    EXPECT_EQ(s.id, "the-id");
    EXPECT_FALSE(s.unlock);
    EXPECT_FALSE(s.IsOnline);
    EXPECT_TRUE(s.hasSongData);
    EXPECT_TRUE(s.hasVocal);
    EXPECT_EQ(s.songNameUnicode, "Bai Hat Moi");
    EXPECT_EQ(s.singerUnicode, "Co Ut");

    data.ClearSongs();
    EXPECT_TRUE(data.listSong.empty());
}

TEST_F(SongTest, SecondCharacterUnlock) {
    struct Case {
        const char* id;
        bool unlockedFromStart;
    };
    // This check respects letter case: "Tutorial" starts locked, although
    // BuiltInSongLists::isDefaultUnlocked accepts any casing. It also shows that the stored keys
    // differ by case, since "tutorial" was unlocked earlier in the same loop.
    const Case cases[] = {{"tutorial", true}, {"zizaruz", true}, {"Tutorial", false}, {"abc", false}};
    ListSongController::installBuiltInTables();
    for (const auto& c : cases) {
        Song s(c.id, "", "n", "s", false, false, true, true);
        EXPECT_EQ(s.IsChar2Unlocked(), c.unlockedFromStart) << c.id;
        s.UnlockChar2();
        EXPECT_TRUE(s.IsChar2Unlocked()) << c.id;
        // Unlocking writes 1 under the prefix plus the id, even for a song that was open from the
        // start.
        EXPECT_EQ(prefs().getInt(std::string("IsUnlockChar2") + c.id), 1);
    }
    // Any stored value above 0 counts; 0 and below do not.
    Song other("other", "", "n", "s", false, false, true, true);
    // Writes the key directly, since UnlockChar2 stores 1 and could not produce these values.
    prefs().setInt("IsUnlockChar2other", 0);
    EXPECT_FALSE(other.IsChar2Unlocked());
    prefs().setInt("IsUnlockChar2other", -3);
    EXPECT_FALSE(other.IsChar2Unlocked());
    prefs().setInt("IsUnlockChar2other", 5);
    EXPECT_TRUE(other.IsChar2Unlocked());
}

TEST_F(SongTest, LogInfoLine) {
    Song s("id1", "f1", "Tên", "Ca sĩ", true, false, true, true);
    engine::LogCapture log;
    s.LogInfo();
    // The adjacent literals join into one line. Flags are printed as "True" and "False" with a
    // capital letter, and non-ASCII names appear unfolded.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                             "id :: id1 - fileID :: f1 - songName :: Tên - singer :: Ca sĩ - unlock :: True - "
                             "isOnline :: False - hasSongData :: True"));
}

}  // namespace

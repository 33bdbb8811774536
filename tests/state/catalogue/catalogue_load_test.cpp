/*
 * Checks the song catalogue from two sides: the shipped asset must satisfy the rules the game
 * relies on, and hand-written files show how loading treats bad input. Both fixtures register
 * Resources and Prefs with the app before SongData::load runs. The shipped list is also compared
 * with the built-in id tables, which have to be installed before they are read. Loading reports
 * its problems through the log, so the bad-input tests check the messages together with the
 * resulting list.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/text/Unicode.h"
#include "menus/songlist/ListSongController.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/catalogue/SongData.h"
#include "state/config/GameConfig.h"
#include "tests/support/TestApp.h"

namespace {

class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The macro is joined to "/assets" as adjacent string literals, so the build must define
        // it as a quoted string.
        app.setService(std::make_shared<engine::Resources>(BALLAD_SOURCE_DIR "/assets"));
        app.setService(std::make_shared<engine::Prefs>(""));
        data = SongData::load();
    }
    engine::App app;
    SongData data;
};

// Accepts lower-case ASCII letters, digits and single inner hyphens: "ab-c" passes, while "-a",
// "a-", "a--b" and "A" fail. The empty check comes first because front() and back() need at least
// one character.
bool isIdPart(std::string_view part) {
    if (part.empty() || part.front() == '-' || part.back() == '-') return false;
    for (char c : part) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return part.find("--") == std::string_view::npos;
}

TEST_F(ShippedCatalogue, OrderedByWeekFromTutorial) {
    // Stops the test when the list is empty, since front() below needs an element.
    ASSERT_FALSE(data.listSong.empty());
    EXPECT_EQ(data.listSong.front().id, "tutorial");
    EXPECT_EQ(data.listSong.front().week, 0);
    // Weeks rise from 0 without a gap: a story run unlocks one week more each time it enters one.
    int week = 0;
    std::set<std::string> ids;
    for (const Song& s : data.listSong) {
        EXPECT_TRUE(s.week == week || s.week == week + 1) << s.id << " week " << s.week;
        // Taken over even after a mismatch, so a gap such as 0, 2, 2 is reported once and not
        // again for each later song.
        week = s.week;
        EXPECT_TRUE(ids.insert(s.id).second) << "duplicate " << s.id;
        EXPECT_FALSE(s.songName.empty()) << s.id;
        EXPECT_FALSE(s.singer.empty()) << s.id;
        EXPECT_TRUE(engine::unicode::isValidUtf8(s.songName)) << s.id;
        EXPECT_EQ(s.songName, engine::unicode::nfc(s.songName)) << s.id << " title not NFC: folding misses it";
        EXPECT_EQ(s.singer, engine::unicode::nfc(s.singer)) << s.id;
        // Folded names are plain ASCII, filled at load.
        for (const std::string* f : {&s.songNameUnicode, &s.singerUnicode}) {
            EXPECT_FALSE(f->empty()) << s.id;
            // The byte is read as unsigned because a signed char would make values from 0x80 up
            // negative, and they would slip past this comparison.
            for (unsigned char c : *f) EXPECT_LT(c, 0x80) << s.id << ": " << *f;
        }
        for (auto m : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard})
            EXPECT_GT(s.GetSpeedMultiple(m), 0.f) << s.id;
        EXPECT_FALSE(s.IsOnline) << s.id;
        EXPECT_TRUE(s.hasSongData) << s.id;
    }
    // Holds the last week seen. Without this check a catalogue with week 0 alone would pass the
    // loop above.
    EXPECT_GE(week, 1);
}

// Compares both ways: each table id must be found in the catalogue, and each catalogue song except
// the tutorial must be in the table. A song added on one side alone fails one of the two loops.
TEST_F(ShippedCatalogue, BuiltInTablesMatchCatalogue) {
    ListSongController::installBuiltInTables();
    std::set<std::string_view> builtIn;
    for (std::string_view id : ListSongController::listSongIds) {
        EXPECT_TRUE(builtIn.insert(id).second) << "duplicate " << id;
        EXPECT_NE(data.find(id), nullptr) << id << " not in the catalogue";
        const size_t us = id.find('_');
        // An id is two parts joined by exactly one underscore: "ab-c_d1" splits at index 4 into
        // "ab-c" and "d1". The test stops if there is none, because us + 1 would wrap round to 0
        // and the substr calls would cut nonsense.
        ASSERT_NE(us, std::string_view::npos) << id;
        EXPECT_EQ(id.find('_', us + 1), std::string_view::npos) << id;
        EXPECT_TRUE(isIdPart(id.substr(0, us))) << id;
        EXPECT_TRUE(isIdPart(id.substr(us + 1))) << id;
    }
    for (std::string_view id : ListSongController::listNewsSongIds)
        EXPECT_TRUE(builtIn.count(id)) << id << " is not a built-in song";
    // A set drops repeats, so equal sizes mean that the news list has no duplicates.
    EXPECT_EQ(std::set<std::string_view>(ListSongController::listNewsSongIds.begin(),
                                         ListSongController::listNewsSongIds.end())
                  .size(),
              ListSongController::listNewsSongIds.size());
    EXPECT_EQ(GameConfig::defaultLastSongId, ListSongController::listSongIds.front());
    // Every catalogue song other than the tutorial is a built-in one.
    for (const Song& s : data.listSong) {
        if (s.id != "tutorial") {
            EXPECT_TRUE(BuiltInSongLists::isBuiltInSong(s.id)) << s.id;
        }
    }
}

TEST(BuiltInSongLists, CaseInsensitiveMembership) {
    // The game state reads the song list's own tables once the list has installed them.
    ListSongController::installBuiltInTables();
    // Comparing data pointers shows that both sides use the same storage, not two tables with
    // equal contents.
    EXPECT_EQ(BuiltInSongLists::installed().listSongIds.data(), ListSongController::listSongIds.data());
    EXPECT_TRUE(BuiltInSongLists::isDefaultUnlocked("tutorial"));
    EXPECT_TRUE(BuiltInSongLists::isDefaultUnlocked("TuToRiAl"));
    // The whole id has to match; a shared beginning is not enough.
    EXPECT_FALSE(BuiltInSongLists::isDefaultUnlocked("tutorial2"));
    const std::string first(ListSongController::listSongIds.front());
    EXPECT_TRUE(BuiltInSongLists::isBuiltInSong(first));
    EXPECT_TRUE(BuiltInSongLists::isBuiltInSong(engine::unicode::toUpper(first)));
    EXPECT_FALSE(BuiltInSongLists::isBuiltInSong(""));
    // The tutorial is unlocked by default but does not count as a built-in song, so the two
    // questions cannot stand in for each other.
    EXPECT_FALSE(BuiltInSongLists::isBuiltInSong("tutorial"));
}

// Unlike the membership tests above, catalogue lookup respects letter case. A miss gives -1 from
// indexOf and a null pointer from find.
TEST_F(ShippedCatalogue, LookupIsExact) {
    EXPECT_EQ(data.indexOf("tutorial"), 0);
    EXPECT_EQ(data.indexOf("Tutorial"), -1);
    EXPECT_EQ(data.indexOf(""), -1);
    EXPECT_EQ(data.find("TUTORIAL"), nullptr);
    const std::string second = data.listSong.at(1).id;
    EXPECT_EQ(data.indexOf(second), 1);
}

// Members are destroyed in reverse order, so the app and its Resources service go before the
// temporary folder they read from.
class CatalogueFile : public ::testing::Test {
protected:
    void SetUp() override {
        app.setService(std::make_shared<engine::Resources>(dir.str()));
        app.setService(std::make_shared<engine::Prefs>(""));
    }
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete before load opens it.
    void write(const std::string& text) { std::ofstream(dir.path() / "SongData.json", std::ios::binary) << text; }
    testing_support::TempDir dir;
    engine::App app;
};

TEST_F(CatalogueFile, UnusableAssetGivesEmptyCatalogue) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file at all
        const char* logged;
    };
    // The messages separate a missing file, text that does not parse, and valid JSON of the wrong
    // shape. The "bytes" case passes its length of 10 explicitly, because a string built from the
    // bare literal would end at the zero byte.
    const Case cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"empty", "", "not valid JSON"},
        {"truncated", "{\"listSong\": [{\"id\": \"a\"", "not valid JSON"},
        {"array at top", "[{\"id\": \"a\"}]", "no \"listSong\" array"},
        {"list of wrong type", "{\"listSong\": {\"id\": \"a\"}}", "no \"listSong\" array"},
        {"bytes", std::string("\xff\xfe\x00garbage", 10), "not valid JSON"},
    };
    for (const auto& c : cases) {
        // All cases share one file name, so the previous file is removed first; the "missing" case
        // depends on that.
        std::filesystem::remove(dir.path() / "SongData.json");
        if (c.text) write(*c.text);
        // A fresh capture for each case keeps an earlier message from satisfying this one's check.
        engine::LogCapture log;
        SongData data = SongData::load();
        EXPECT_TRUE(data.listSong.empty()) << c.name;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << c.name;
    }
}

TEST_F(CatalogueFile, BadEntriesAreSkippedOrRepaired) {
    write(R"({"listSong": [
        {"id": "a", "songName": "Đêm", "singer": "Ánh", "week": 0, "speedMultipleHard": 1.5},
        7,
        {"songName": "no id"},
        {"id": "a", "songName": "again"},
        {"id": "b", "week": 1, "speedMultiple": 0, "speedMultipleEasy": -2, "costAds": -4, "hasVocal": false},
        {"id": "c", "week": "2", "IsOnline": true, "costAds": 3, "hasSongData": false},
        {"id": "../x", "week": 2},
        {"id": "d/e", "week": 2},
        {"id": "f", "fileId": "..", "week": 2}
    ]})");
    engine::LogCapture log;
    SongData data = SongData::load();
    // Of nine entries three remain: "a", "b" and "c". The number, the entry without an id, the
    // second "a" and the three with unsafe names are dropped, while bad values inside a usable
    // entry are repaired.
    ASSERT_EQ(data.listSong.size(), 3u);
    EXPECT_EQ(data.listSong[0].id, "a");
    EXPECT_EQ(data.listSong[0].songName, "Đêm");
    EXPECT_EQ(data.listSong[0].songNameUnicode, "Dem");
    EXPECT_EQ(data.listSong[0].singerUnicode, "Anh");
    EXPECT_EQ(data.listSong[0].week, 0);
    EXPECT_FLOAT_EQ(data.listSong[0].speedMultipleHard, 1.5f);
    EXPECT_FLOAT_EQ(data.listSong[0].speedMultiple, 1.f);

    const Song& b = data.listSong[1];
    // Speeds of 0 and -2 both fall back to 1, and a negative ad cost becomes 0.
    EXPECT_FLOAT_EQ(b.speedMultiple, 1.f);
    EXPECT_FLOAT_EQ(b.speedMultipleEasy, 1.f);
    EXPECT_EQ(b.costAds, 0);
    EXPECT_FALSE(b.hasVocal);
    EXPECT_EQ(b.GetInstFileId(), "b");

    // A value of the wrong type reads as the default.
    const Song& c = data.listSong[2];
    // The week was given as the string "2", so it is not converted and the default of 1 applies.
    EXPECT_EQ(c.week, 1);
    EXPECT_TRUE(c.IsOnline);
    EXPECT_FALSE(c.hasSongData);
    EXPECT_EQ(c.costAds, 3);

    // Entry numbers in the messages are zero-based positions in the source array, not in the
    // resulting list: the bare 7 is entry 1.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "entry 1 is not an object"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "entry 2 has no id"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "duplicate id a"));
    // The third hit is entry "f": its id is fine, but its fileId ".." is checked too.
    EXPECT_EQ(log.count("not a safe file name"), 3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "speedMultiple out of range"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "negative costAds"));
}

// A load starts from an empty list whether it succeeds or not: "old" does not survive the good
// load, and "new" does not survive the failed one.
TEST_F(CatalogueFile, ReloadReplacesTheList) {
    SongData data;
    data.AddSong("x", "", "y", "old");
    EXPECT_TRUE(data.loadFromJson(R"({"listSong": [{"id": "new"}]})"));
    ASSERT_EQ(data.listSong.size(), 1u);
    EXPECT_EQ(data.listSong[0].id, "new");
    EXPECT_FALSE(data.loadFromJson("nope"));
    EXPECT_TRUE(data.listSong.empty());
}

}  // namespace

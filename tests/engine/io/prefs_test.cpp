/*
 * Drives the settings store through its typed setters and getters, then reopens the same file or
 * edits it through a separate SQLite connection to see what reached disk. Scopes matter here: a
 * store is closed by leaving its block, and the next one must find the data without an explicit
 * save. Broken files are moved aside and replaced, whereas locked ones must stay in place. The
 * final test covers which store Prefs::current hands out.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts without a store file. dir
// must stay declared before file, whose initialiser reads it.
struct PrefsFile : ::testing::Test {
    testing_support::TempDir dir;
    std::string file = dir.str() + "/prefs.sqlite";
};

// Runs SQL on a connection of its own, bypassing Prefs, to plant rows and tables that Prefs would
// not write. The message is copied before sqlite3_free releases it, and the connection is closed
// before the result is asserted, so a failed statement leaves no lock behind for the test.
void rawExec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

}  // namespace

TEST_F(PrefsFile, TypesDefaultsAndOtherTypesReadAsDefault) {
    Prefs p(file);
    p.setInt("i", -42);
    // 0.25 is exact in binary, so the comparison below can use plain equality.
    p.setFloat("f", 0.25f);
    p.setString("s", "Xin chào ✓");
    p.setString("empty", "");
    p.setString("nul", std::string("a\0b", 3));

    EXPECT_EQ(p.getInt("i", 7), -42);
    EXPECT_EQ(p.getFloat("f", 7.f), 0.25f);
    EXPECT_EQ(p.getString("s", "d"), "Xin chào ✓");
    EXPECT_EQ(p.getString("empty", "d"), "");
    EXPECT_EQ(p.getString("nul"), std::string("a\0b", 3));

    // Missing or of another type: the caller's default.
    EXPECT_EQ(p.getInt("missing", 7), 7);
    // Numbers are not converted between types: the float 0.25 does not read as the int 0, nor
    // below does the int -42 read as a float or as text.
    EXPECT_EQ(p.getInt("f", 7), 7);
    EXPECT_EQ(p.getInt("s", 7), 7);
    EXPECT_EQ(p.getFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("i", "d"), "d");
    EXPECT_TRUE(p.hasKey("i"));
    EXPECT_FALSE(p.hasKey("missing"));

    // A set of another type replaces the key.
    p.setString("i", "now text");
    EXPECT_EQ(p.getInt("i", 7), 7);
    EXPECT_EQ(p.getString("i"), "now text");

    p.deleteKey("i");
    EXPECT_FALSE(p.hasKey("i"));
    p.deleteAll();
    EXPECT_FALSE(p.hasKey("s"));
    EXPECT_EQ(p.getFloat("f", 3.f), 3.f);
}

TEST_F(PrefsFile, PersistsAcrossReopenWithoutSave) {
    {
        Prefs p(file);
        p.setInt("launches", 3);
        p.setFloat("volume", 0.5f);
        p.setString("name", "Lan");
        p.setInt("gone", 1);
        p.deleteKey("gone");
    }
    // The first store has closed at the end of its block, so these values can only come from the
    // file.
    Prefs p(file);
    EXPECT_EQ(p.getInt("launches"), 3);
    EXPECT_EQ(p.getFloat("volume"), 0.5f);
    EXPECT_EQ(p.getString("name"), "Lan");
    EXPECT_FALSE(p.hasKey("gone"));
}

TEST_F(PrefsFile, SqlLookingKeysAndValuesAreStoredLiterally) {
    // Each key would misbehave if pasted into SQL text: quotes would end the literal, "%_*" could
    // act as a pattern and "?1" as a parameter. The later check for "a" shows that the second key
    // was not cut at its quote.
    const std::string keys[] = {"'; DROP TABLE prefs; --", "a' OR '1'='1", "\"quoted\"", "%_*", "?1"};
    {
        Prefs p(file);
        p.setInt("keep", 1);
        for (const auto& k : keys) p.setString(k, k + "'); DELETE FROM prefs; --");
    }
    Prefs p(file);
    EXPECT_EQ(p.getInt("keep"), 1);
    for (const auto& k : keys) EXPECT_EQ(p.getString(k), k + "'); DELETE FROM prefs; --") << k;
    EXPECT_FALSE(p.hasKey("a"));
}

TEST_F(PrefsFile, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    std::string garbage(8192, '\0');
    // A fixed formula makes the bytes repeatable. The first is 7, not the 'S' that opens an SQLite
    // header, so the file cannot pass for a database.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) & 0xff);
    { std::ofstream(file, std::ios::binary) << garbage; }

    LogCapture log;
    {
        Prefs p(file);
        EXPECT_TRUE(log.contains(LogLevel::Error, "moving it aside"));
        EXPECT_EQ(p.getInt("x", 5), 5);
        p.setInt("x", 9);
    }
    // The whole content is compared, because moving aside must preserve the broken file byte for
    // byte.
    EXPECT_EQ(files::readText(file + ".corrupt-1"), garbage);
    Prefs again(file);
    EXPECT_EQ(again.getInt("x"), 9);  // the fresh store is a real file, not a memory fallback
}

TEST_F(PrefsFile, TableOfAnotherShapeIsTreatedAsBroken) {
    // This is a valid SQLite file, so opening it succeeds and only the table's columns give it
    // away.
    rawExec(file, "CREATE TABLE prefs (k INTEGER); INSERT INTO prefs VALUES (1);");
    LogCapture log;
    Prefs p(file);
    EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
    p.setString("a", "b");
    EXPECT_EQ(p.getString("a"), "b");
}

TEST_F(PrefsFile, RowsWrittenByOthersReadAsDefaultWhenTheyDoNotFit) {
    { Prefs p(file); }
    // 1099511627776 is 2 to the power 40, too big for an int. The other rows have an unknown type
    // tag or a NULL value; in each case the getter must answer the caller's default, not a
    // truncated number, zero or empty text.
    rawExec(file,
            "INSERT INTO prefs VALUES ('big', 'i', 1099511627776);"
            "INSERT INTO prefs VALUES ('unknown', 'x', 1);"
            "INSERT INTO prefs VALUES ('nullf', 'f', NULL);"
            "INSERT INTO prefs VALUES ('nulls', 's', NULL);");
    Prefs p(file);
    EXPECT_EQ(p.getInt("big", 4), 4);
    EXPECT_EQ(p.getInt("unknown", 4), 4);
    EXPECT_EQ(p.getFloat("nullf", 4.f), 4.f);
    EXPECT_EQ(p.getString("nulls", "d"), "d");
}

// A file held under another connection's lock is healthy: it must not be thrown away.
TEST_F(PrefsFile, LockedFileIsKeptAndSetsFailWithoutThrowing) {
    // The table is made by hand, which leaves the file in SQLite's default rollback journal mode.
    // There an exclusive transaction shuts out readers as well as writers, so the store cannot
    // even load its values.
    rawExec(file,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
            "INSERT INTO prefs VALUES ('coins', 'i', 12);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        Prefs p(file);
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
        EXPECT_TRUE(log.contains("keeping settings in memory"));
        EXPECT_NO_THROW(p.setInt("coins", 1));
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    Prefs p(file);
    // Still 12: the set of 1 went to the in-memory settings and was lost with them.
    EXPECT_EQ(p.getInt("coins"), 12);
}

TEST_F(PrefsFile, SetOnAWriteLockedStoreLogsAndKeepsTheOldValue) {
    Prefs p(file);
    p.setInt("coins", 12);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // An immediate transaction takes only the write lock. Reads still work, which lets the test
    // confirm the old value while the lock is held.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_NO_THROW(p.setInt("coins", 1));
    EXPECT_TRUE(log.contains(LogLevel::Error, "save of \"coins\" failed"));
    EXPECT_EQ(p.getInt("coins"), 12);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The same store object must recover once the lock is gone, without being reopened.
    p.setInt("coins", 2);
    EXPECT_EQ(p.getInt("coins"), 2);
}

TEST(Prefs, CurrentIsTheAppServiceElseOneMemoryStore) {
    Prefs& fallback = Prefs::current();
    fallback.setInt("k", 1);
    // Comparing addresses proves that repeated calls share one store, so a value set through one
    // reference is seen through the next.
    EXPECT_EQ(&Prefs::current(), &fallback);
    EXPECT_EQ(Prefs::current().getInt("k"), 1);

    App app;
    auto mine = std::make_shared<Prefs>("");
    app.setService(mine);
    EXPECT_EQ(&Prefs::current(), mine.get());
    // The key set earlier lives in the fallback store and does not carry over to the registered
    // one.
    EXPECT_FALSE(Prefs::current().hasKey("k"));
}

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "tests/support/SmallFs.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* kSides[] = {"", "-wal", "-shm"};

// A store as a crash leaves it: the launch count and high score are committed, the latest
// commits only in the WAL (no checkpoint), the WAL index beside it.
void writeCrashedStore(const std::string& file) {
    { Prefs p(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES ('launches', 'i', 5) ON CONFLICT(key) DO UPDATE SET value = 5;"
                 "INSERT INTO prefs VALUES ('high_score_tutorial', 'i', 1234) ON CONFLICT(key) DO UPDATE SET value = 1234;",
                 nullptr, nullptr, nullptr);
    // Copy while the connection is open: its files are what a crash at this instant leaves.
    const std::string crashed = file + ".crashed";
    for (const char* side : kSides) fs::copy_file(file + side, crashed + side, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
    for (const char* side : kSides) {
        fs::remove(file + side);
        fs::rename(crashed + side, file + side);
    }
    ASSERT_TRUE(fs::exists(file + "-wal"));
    ASSERT_GT(fs::file_size(file + "-wal"), 0u);
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().filename().string()] = files::readText(e.path().string()).value_or("?");
    return out;
}

// Fills the file system: one file takes the rest of its space, others its last inodes.
// Folds the WAL into the store and closes it, as a clean quit does: no -wal or -shm remain.
void checkpoint(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void fillSpace(const std::string& dir) {
    std::ofstream out(dir + "/filler", std::ios::binary);
    std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {}
}
void fillInodes(const std::string& dir) {
    for (int i = 0; i < 10000; ++i) {
        std::ofstream f(dir + "/inode-" + std::to_string(i));
        if (!f) break;
    }
}

}  // namespace

// A store that is only unwritable keeps every value it holds, the ones still in the WAL included:
// it is read into memory, said once, and nothing on disk changes. The game's sets during the run
// work on the copy; the next run, writable again, finds the launch count and the score as they were.
TEST(PrefsStates, AnUnwritableStoreIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        const char* mount;                       // tmpfs options; null: no mount (plain temp folder)
        std::function<void(const std::string&)> before;  // with the store in place
        bool readOnly;                           // remount read-only after `before`
        bool needsRoot;
        bool sameBytes;                          // the files keep every byte
        bool readsWal;                           // the run sees the commits still in the WAL
        const char* log;
    };
    const Case cases[] = {
        {"read-only file system", "size=4m", nullptr, true, true, true, true, "cannot write"},
        {"read-only, WAL index missing", "size=4m", [](const std::string& d) { fs::remove(d + "/prefs.sqlite-shm"); },
         true, true, true, false, "cannot write"},
        {"full disk", "size=256k", fillSpace, false, true, false, true, "cannot write"},
        // With its WAL and index in place a store needs no new inode, so only a cleanly closed one
        // (which has neither) is unwritable here.
        {"no free inodes", "size=4m,nr_inodes=64",
         [](const std::string& d) {
             checkpoint(d + "/prefs.sqlite");
             fillInodes(d);
         },
         false, true, true, true, "cannot write"},
        {"read-only folder", nullptr,
         [](const std::string& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }, false, false,
         true, true, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool root = ::geteuid() == 0;
        if (c.needsRoot != root) {
            // Root writes through a folder's permissions, and only root can mount.
            std::cout << "[ SKIPPED  ] " << c.name << (root ? ": root ignores folder permissions" : ": needs root to mount a small file system") << "\n";
            continue;
        }
        testing_support::TempDir tmp;
        const std::string dir = tmp.str() + "/data";
        std::unique_ptr<testing_support::SmallFs> small;
        if (c.mount) {
            small = std::make_unique<testing_support::SmallFs>(dir, c.mount);
            if (!small->mounted()) {
                std::cout << "[ SKIPPED  ] " << c.name << ": cannot mount tmpfs (" << small->why() << ")\n";
                continue;
            }
        } else {
            fs::create_directories(dir);
        }
        const std::string file = dir + "/prefs.sqlite";
        writeCrashedStore(file);
        if (c.before) c.before(dir);
        if (c.readOnly) {
            ASSERT_TRUE(small->remount(true));
        }
        const auto before = snapshot(dir);

        {
            LogCapture log;
            Prefs p(file);
            EXPECT_FALSE(p.persists());
            EXPECT_EQ(log.count(c.log), 1);
            EXPECT_FALSE(log.contains("moving it aside"));
            if (c.readsWal) {
                EXPECT_EQ(p.getInt("launches"), 5);
                EXPECT_EQ(p.getInt("high_score_tutorial"), 1234);
            }
            // What the game does at start and after a round: it works, in memory.
            p.setInt("launches", p.getInt("launches") + 1);
            p.setInt("high_score_tutorial", 2000);
            EXPECT_EQ(p.getInt("high_score_tutorial"), 2000);
        }

        const auto after = snapshot(dir);
        EXPECT_EQ(after.count("prefs.sqlite-wal"), before.count("prefs.sqlite-wal")) << "the WAL is never deleted";
        EXPECT_EQ(after.count("prefs.sqlite"), 1u);
        for (auto& [name, bytes] : after) EXPECT_FALSE(name.find("corrupt") != std::string::npos) << name;
        if (c.sameBytes) {
            EXPECT_TRUE(after == before) << "the files changed on disk";
        }

        // Writable again: the next run finds everything the crash left.
        if (c.readOnly) {
            ASSERT_TRUE(small->remount(false));
        }
        if (c.name == std::string("read-only folder")) fs::permissions(dir, fs::perms::owner_all);
        fs::remove(dir + "/filler");
        for (int i = 0; i < 10000 && fs::remove(dir + "/inode-" + std::to_string(i)); ++i) {}
        Prefs next(file);
        EXPECT_TRUE(next.persists());
        EXPECT_EQ(next.getInt("launches"), 5);
        EXPECT_EQ(next.getInt("high_score_tutorial"), 1234);
    }
}

// Only a file SQLite itself calls broken is moved aside, and its WAL and WAL index go with it
// under the same new name: nothing is deleted, and the old store opens whole from there.
TEST(PrefsStates, ABrokenStoreIsMovedAsideWithItsWal) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> breakIt;
        bool moved;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(4096, 'z'); }, true},
        {"a table of another shape",
         [](const std::string& f) {
             for (const char* side : kSides) fs::remove(f + side);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE prefs (k INTEGER);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true},
        {"healthy", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir tmp;
        const std::string file = tmp.str() + "/prefs.sqlite";
        writeCrashedStore(file);
        if (c.breakIt) c.breakIt(file);
        const bool hadWal = fs::exists(file + "-wal");
        const std::string wal = hadWal ? *files::readText(file + "-wal") : "";
        LogCapture log;
        {
            Prefs p(file);
            EXPECT_TRUE(p.persists());
            EXPECT_EQ(log.contains("moving it aside"), c.moved);
            p.setInt("launches", 1);
        }
        if (!c.moved) continue;
        EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
        if (hadWal) {
            EXPECT_TRUE(files::readText(file + ".corrupt-1-wal") == wal) << "the WAL moves with its store";
        }
        Prefs again(file);
        EXPECT_EQ(again.getInt("launches"), 1);
    }
}

// A value this build cannot read is said once and never written over, so a newer build's or
// another tool's value survives; a value that reads is replaced as always.
TEST(PrefsStates, AValueThatCannotBeReadIsLoggedOnceAndNeverOverwritten) {
    struct Case {
        const char* key;
        const char* sql;  // the raw row
        bool readFirst;   // the game reads before it writes (else it writes blind)
        int reads;        // what the first read answers (default -5)
        bool kept;
    };
    const Case cases[] = {
        {"big", "('big', 'i', 1099511627776)", true, -5, true},
        {"small", "('small', 'i', -1099511627776)", false, -5, true},
        {"tag", "('tag', 'q', 7)", true, -5, true},
        {"tagblind", "('tagblind', 'q', 7)", false, -5, true},
        {"textint", "('textint', 'i', 'seven')", true, -5, true},
        {"fine", "('fine', 'i', 2147483647)", true, 2147483647, false},
        {"nullint", "('nullint', 'i', NULL)", true, -5, false},
    };
    testing_support::TempDir tmp;
    const std::string file = tmp.str() + "/prefs.sqlite";
    { Prefs p(file); }
    for (const Case& c : cases) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, (std::string("INSERT INTO prefs VALUES ") + c.sql).c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::map<std::string, std::string> raw;
    auto rawValue = [&](const std::string& key) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type || ':' || quote(value) FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    for (const Case& c : cases) raw[c.key] = rawValue(c.key);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        {
            Prefs p(file);
            if (c.readFirst) {
                EXPECT_EQ(p.getInt(c.key, -5), c.reads);
                p.getInt(c.key, -5);
            }
            p.setInt(c.key, 3);
            p.setInt(c.key, 4);
            if (!c.kept) {
                EXPECT_EQ(p.getInt(c.key), 4);
            }
        }
        if (c.kept) {
            EXPECT_EQ(rawValue(c.key), raw[c.key]) << "overwritten";
            EXPECT_EQ(log.count("\"" + std::string(c.key) + "\" holds"), 3) << "one error, one refusal per set";
            EXPECT_EQ(log.count("could not be read; not overwritten"), 2);
        } else {
            EXPECT_EQ(rawValue(c.key), "i:4");
            EXPECT_FALSE(log.contains("not overwritten"));
        }
    }
}

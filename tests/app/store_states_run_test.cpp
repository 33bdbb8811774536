/*
 * Each case starts the game on a small file system of its own, seeds the store while writing still
 * works, then makes the folder unwritable and runs the game again. The second run has to exit 0
 * and report the failed write a single time. Only after the fault is lifted is the store opened
 * again to compare the seeded values, so the check covers what is in the file and not what the run
 * held in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/GameRunner.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "tests/support/SmallFs.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

// The whole game on a data folder it cannot write: it starts, runs and exits 0, says so in a
// line, and the player's launch count and high score are what they were once the folder is
// writable again.
TEST(StoreStatesRun, TheGameRunsOnAnUnwritableFolderAndProgressStays) {
    struct Case {
        const char* name;
        const char* mount;
        std::function<void(const std::string&)> before;
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only file system", "size=8m", nullptr, true},
        {"full disk", "size=1m",
         [](const std::string& d) {
             // Blocks are written until the stream fails, so the loop ends when the file system
             // has no room left.
             std::ofstream out(d + "/filler", std::ios::binary);
             const std::string block(4096, 'x');
             while (out.write(block.data(), block.size())) {}
         },
         false},
        {"no free inodes", "size=8m,nr_inodes=200",
         [](const std::string& d) {
             // With 200 inodes on the mount, creation fails long before 1000; the bound only stops
             // the loop if it never does.
             for (int i = 0; i < 1000; ++i)
                 if (!std::ofstream(d + "/inode-" + std::to_string(i))) break;
         },
         false},
    };
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system (CI runs as root)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir tmp;
        const std::string data = tmp.str() + "/data";
        testing_support::SmallFs small(data, c.mount);
        // Root inside a container may still be refused a mount, so this skips one case and not the
        // whole test.
        if (!small.mounted()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot mount tmpfs (" << small.why() << ")\n";
            continue;
        }
        {
            std::ostringstream out, err;
            ASSERT_EQ(runGame({"--headless", "--data-dir", data, "--seconds", "1"}, out, err), 0) << err.str();
            engine::Prefs p(data + "/prefs.sqlite");
            p.setInt("number_time_play_game", 7);
            p.setInt("high_score_tutorial", 900);
        }
        if (c.before) c.before(data);
        if (c.readOnly) {
            ASSERT_TRUE(small.remount(true));
        }

        std::ostringstream out, err;
        // Capturing starts after the healthy run, so the count of 1 below belongs to the run on
        // the unwritable folder.
        engine::LogCapture log;
        EXPECT_EQ(runGame({"--headless", "--data-dir", data, "--seconds", "3"}, out, err), 0) << err.str();
        EXPECT_EQ(log.count("Prefs: cannot write"), 1);
        EXPECT_FALSE(log.contains("moving it aside"));

        if (c.readOnly) {
            ASSERT_TRUE(small.remount(false));
        }
        fs::remove(data + "/filler");
        // Stops at the first name that is missing, which is at once in the cases that made no such
        // files.
        for (int i = 0; i < 1000 && fs::remove(data + "/inode-" + std::to_string(i)); ++i) {}
        engine::Prefs p(data + "/prefs.sqlite");
        EXPECT_TRUE(p.persists());
        EXPECT_EQ(p.getInt("number_time_play_game"), 7);
        EXPECT_EQ(p.getInt("high_score_tutorial"), 900);
        for (auto& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    }
}

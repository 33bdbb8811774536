/*
 * Runs the file helpers against real files in a throwaway folder and checks both the return value
 * and what is left on disk. The write tests count folder entries afterwards, because a stray
 * temporary shows up there and not in the result. Where a failure must be explained, the log is
 * captured as well. Each test builds its own folder, so none depends on another's files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts direct children only, so a subfolder is one entry whatever it holds.
size_t entries(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(Files, WriteAtomicCreatesReplacesAndLeavesNoTemporary) {
    testing_support::TempDir dir;
    std::string path = dir.str() + "/sub/deeper/file.dat";
    ASSERT_TRUE(files::writeAtomic(path, "old"));
    // The length 9 is explicit (3 + 1 + 5 bytes): from the bare literal the string would end at
    // the null byte, and a truncating write would go unnoticed.
    ASSERT_TRUE(files::writeAtomic(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(files::readText(path), std::string("new\0bytes", 9));
    EXPECT_EQ(entries(dir.path() / "sub" / "deeper"), 1u);
    EXPECT_TRUE(files::writeAtomic(path, ""));
    EXPECT_EQ(files::readText(path), "");
}

TEST(Files, FailedWriteLogsAndLeavesTheOldFile) {
    testing_support::TempDir dir;
    // The target is a folder with content: the final rename fails.
    fs::create_directories(dir.path() / "target");
    std::ofstream(dir.path() / "target" / "inner") << "keep";
    // The parent is a plain file: no folder can be made.
    std::ofstream(dir.path() / "plain") << "keep";
    // A name at the length limit leaves no room for the temporary's suffix.
    std::string longName = dir.str() + "/" + std::string(250, 'n');
    std::ofstream(longName) << "keep";

    struct Case {
        std::string path, check;
    };
    const Case cases[] = {
        {dir.str() + "/target", dir.str() + "/target/inner"},
        {dir.str() + "/plain/file", dir.str() + "/plain"},
        {longName, longName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        LogCapture log;
        EXPECT_FALSE(files::writeAtomic(c.path, "new"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "files:"));
        EXPECT_EQ(files::readText(c.check), "keep");
    }
    // The three are target, plain and the long-named file.
    EXPECT_EQ(entries(dir.path()), 3u);  // no temporary left behind
    EXPECT_EQ(entries(dir.path() / "target"), 1u);
}

TEST(Files, ReadTextCapsSizeAndRefusesFolders) {
    testing_support::TempDir dir;
    std::string path = dir.str() + "/f";
    ASSERT_TRUE(files::writeAtomic(path, std::string(100, 'x')));
    // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
    EXPECT_EQ(files::readText(path, 100)->size(), 100u);
    LogCapture log;
    EXPECT_EQ(files::readText(path, 99), std::nullopt);
    EXPECT_TRUE(log.contains("over the limit"));
    EXPECT_EQ(files::readText(dir.str()), std::nullopt);
    EXPECT_EQ(files::readText(dir.str() + "/missing"), std::nullopt);
}

TEST(Files, MoveAsideNumbersAndRemove) {
    testing_support::TempDir dir;
    std::string path = dir.str() + "/prefs.sqlite";
    ASSERT_TRUE(files::writeAtomic(path, "1"));
    EXPECT_EQ(files::moveAside(path), path + ".corrupt-1");
    ASSERT_TRUE(files::writeAtomic(path, "2"));
    // The suffix -1 is taken by the first copy, so this one gets -2 and the earlier copy keeps its
    // content.
    EXPECT_EQ(files::moveAside(path), path + ".corrupt-2");
    EXPECT_EQ(files::readText(path + ".corrupt-1"), "1");
    EXPECT_FALSE(files::exists(path));
    // Nothing is left at the path, and the empty string reports that no move took place.
    EXPECT_EQ(files::moveAside(path), "");

    EXPECT_TRUE(files::remove(path + ".corrupt-1"));
    EXPECT_FALSE(files::remove(path + ".corrupt-1"));
    EXPECT_FALSE(files::exists(path + ".corrupt-1"));
}

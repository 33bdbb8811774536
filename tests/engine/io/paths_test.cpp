/*
 * Checks how paths are built and confined: the data folder is created on construction, names are
 * resolved below a root, and default folders come from the environment. Resolving works on the
 * text of the name and also looks at links on disk, so those tests use real folders. A refusal is
 * an empty optional plus a warning, never a shortened or corrected path. The last test changes
 * process-wide environment variables and puts the old values back at the end.
 */
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Paths, CreatesTheDataFolder) {
    testing_support::TempDir dir;
    Paths paths(dir.str() + "/a/b/", dir.str() + "/assets");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    // The trailing slash given to the constructor is dropped, so joining a name later yields a
    // single separator.
    EXPECT_EQ(paths.dataDir(), dir.str() + "/a/b");
}

TEST(Paths, ResolveKeepsEverythingInsideTheFolder) {
    testing_support::TempDir dir;
    Paths paths(dir.str(), dir.str());
    const std::string root = dir.str();
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    // A leading slash is read as relative to the root, and empty or "." segments vanish. A ".."
    // segment is refused even where the result would stay inside, as in "a/..", but "..." and
    // "..a" are ordinary names. Backslashes and null bytes are refused; the explicit lengths 10
    // and 3 keep those null bytes in the strings.
    const Case cases[] = {
        {"a/b.dat", root + "/a/b.dat"},
        {"/etc/passwd", root + "/etc/passwd"},
        {"///x", root + "/x"},
        {"./a//b/", root + "/a/b"},
        {"", root},
        {"...", root + "/..."},
        {"..a/b..", root + "/..a/b.."},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a/..", std::nullopt},
        {"/../x", std::nullopt},
        {std::string("a\0/../../x", 10), std::nullopt},
        {std::string("ok\0", 3), std::nullopt},
        {"..\\x", std::nullopt},
        {"a\\..\\..\\x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        LogCapture log;
        EXPECT_EQ(paths.resolve(c.in), c.out);
        // Both roots are the same folder, so one expected value serves both calls.
        EXPECT_EQ(paths.resolveAsset(c.in), c.out);
        EXPECT_EQ(log.contains(LogLevel::Warning, "refused"), !c.out.has_value());
    }
}

TEST(Paths, ALinkLeadingOutIsRefused) {
    testing_support::TempDir data, outside;
    fs::create_symlink(outside.path(), data.path() / "out");
    fs::create_directories(data.path() / "in");
    fs::create_symlink(data.path() / "in", data.path() / "alias");
    Paths paths(data.str(), data.str());
    EXPECT_EQ(paths.resolve("out/secret"), std::nullopt);
    // A link that stays inside is accepted, and the answer keeps the link's name instead of its
    // target.
    EXPECT_EQ(paths.resolve("alias/file"), data.str() + "/alias/file");
}

TEST(Paths, SafeNamesAndRelativePaths) {
    struct Case {
        std::string in;
        bool name, relative;
    };
    // These checks are stricter than resolve: "/a", "a//b" and "a/" are refused here, not tidied
    // up. "a/b" separates the two columns, being a valid relative path but not a single file name.
    const Case cases[] = {
        {"song.dat", true, true},   {"a/b", false, true},      {"", false, false},
        {".", false, false},        {"..", false, false},      {"a/../b", false, false},
        {"/a", false, false},       {"a//b", false, false},    {"a/", false, false},
        {"a\\b", false, false},     {std::string("a\0", 2), false, false},
        {"...", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Paths::isSafeFileName(c.in), c.name);
        EXPECT_EQ(Paths::isSafeRelativePath(c.in), c.relative);
    }
}

TEST(Paths, DefaultFoldersFollowTheEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"XDG_DATA_HOME", {}}, {"BALLAD_ASSETS", {}}, {"HOME", {}}};
    // An unset variable stays an empty optional, which the restore loop needs to tell it apart
    // from one set to an empty string.
    for (auto& s : saved)
        if (const char* v = getenv(s.name)) s.value = v;

    setenv("XDG_DATA_HOME", "/x/data/", 1);
    setenv("BALLAD_ASSETS", "/y/assets", 1);
    setenv("HOME", "/h/", 1);
    EXPECT_EQ(Paths::defaultDataDir(), "/x/data/ballad-lane");
    EXPECT_EQ(Paths::defaultAssetsDir(), "/y/assets");
    setenv("XDG_DATA_HOME", "relative", 1);  // relative values are to be ignored
    EXPECT_EQ(Paths::defaultDataDir(), "/h/.local/share/ballad-lane");
    // Without HOME the user's home comes from the password database, never the current folder.
    unsetenv("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Paths::defaultDataDir(), std::string(user->pw_dir) + "/.local/share/ballad-lane");

    for (auto& s : saved) {
        if (s.value) setenv(s.name, s.value->c_str(), 1);
        else unsetenv(s.name);
    }
}

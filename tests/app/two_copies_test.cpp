// The built binary run as its own process, beside another copy of the game or this test: what
// two copies on one data folder, a kill and links in the folder must not lose.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "tests/support/TestApp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A run of build/ballad whose stdout and stderr go to `outFd` (a new pipe, read through `out`,
// when -1).
class GameProcess {
public:
    // `wrapper` runs the binary (e.g. as another user), in `folder` when given, with `env`.
    GameProcess(const std::vector<std::string>& args, int outFd = -1, const std::vector<std::string>& wrapper = {},
                char** env = environ, const std::string& folder = "") {
        int fds[2] = {-1, -1};
        if (outFd < 0) {
            if (::pipe2(fds, O_CLOEXEC) != 0) return;
            out_ = fds[0];
            outFd = fds[1];
        }
        std::vector<std::string> all = wrapper;
        all.insert(all.end(), {BALLAD_BUILD_DIR "/ballad", "--headless"});
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outFd, 2);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), env) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (fds[1] >= 0) ::close(fds[1]);
    }
    ~GameProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) ::close(out_);
    }

    pid_t pid() const { return pid_; }

    // Reads the output until a line holds `fragment` (true) or the output ends (false).
    bool readUntil(const std::string& fragment) {
        while (true) {
            if (size_t nl; (nl = text_.find(fragment, searched_)) != std::string::npos) {
                searched_ = nl + fragment.size();
                return true;
            }
            searched_ = text_.size() > fragment.size() ? text_.size() - fragment.size() : 0;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            text_.append(buf, static_cast<size_t>(n));
        }
    }
    // The whole output once the run has ended, and its exit code.
    int finish() {
        char buf[4096];
        for (ssize_t n; out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) != 0;) {
            if (n > 0) text_.append(buf, static_cast<size_t>(n));
            else if (errno != EINTR) break;
        }
        return wait();
    }
    const std::string& output() const { return text_; }

private:
    int wait() {
        int status = 0;
        while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
    size_t searched_ = 0;
};

std::string fileText(const fs::path& p) { return engine::files::readText(p.string(), 64u << 20).value_or(""); }

// Another copy of the game opening the fresh store at the same moment holds a lock on it: the
// run waits for it and keeps its progress in the file, not in memory.
TEST(TwoCopies, AStoreBusyAtOpenIsWaitedForAndUsed) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const std::string store = (data / "prefs.sqlite").string();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    GameProcess run({"--data-dir", data.string(), "--seconds", "1"});
    ASSERT_GT(run.pid(), 0);
    const bool waited = run.readUntil("is busy");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.finish(), 0) << run.output();
    EXPECT_TRUE(waited) << run.output();
    EXPECT_EQ(run.output().find("keeping settings in memory"), std::string::npos) << run.output();
    engine::Prefs after(store);
    EXPECT_TRUE(after.hasKey("first_run_at")) << "the run's first mark reached the file";
}

// A run that had to start in memory reaches the store before its first write, with what it set
// until then.
TEST(TwoCopies, ARunInMemoryReachesTheStoreBeforeItWrites) {
    testing_support::TempDir dir;
    const std::string store = (dir.path() / "prefs.sqlite").string();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    engine::Prefs prefs(store, 0);
    EXPECT_FALSE(prefs.persists());
    prefs.setInt("high_score_tutorial", 120);  // the file is still held: kept in memory
    EXPECT_FALSE(prefs.persists());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    prefs.setInt("unlock_song_x", 1);
    EXPECT_TRUE(prefs.persists()) << "the first set once the file was free reached it";
    prefs.setString("last_song_id", "x");
    EXPECT_TRUE(log.contains("written to it"));
    engine::Prefs reread(store);
    EXPECT_EQ(reread.getInt("high_score_tutorial"), 120);
    EXPECT_EQ(reread.getInt("unlock_song_x"), 1);
    EXPECT_EQ(reread.getString("last_song_id"), "x");
}

// Two copies share one log at its cap: the one that rotates keeps the old history as ballad.log.1;
// the other, which still holds the rotated file, must not rotate it away again. The second copy
// is held on its first line (its output pipe is full) while the first runs from start to end.
TEST(TwoCopies, RotatingASharedLogKeepsTheHistory) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path logFile = data / "logs" / "ballad.log";
    fs::create_directories(logFile.parent_path());
    std::string old;
    for (int n = 0; old.size() + 200 < engine::Log::kMaxFileBytes; ++n)
        old += "[info] old history line " + std::to_string(n) + "\n";
    const int oldLines = static_cast<int>(std::count(old.begin(), old.end(), '\n'));
    std::ofstream(logFile) << old;

    int held[2];
    ASSERT_EQ(::pipe2(held, O_CLOEXEC | O_NONBLOCK), 0);
    const std::string filler(4096, '.');
    while (::write(held[1], filler.data(), filler.size()) > 0) {
    }
    ::fcntl(held[1], F_SETFL, 0);  // the copy's writes block on the full pipe
    ::fcntl(held[0], F_SETFL, 0);
    GameProcess second({"--data-dir", data.string(), "--seconds", "1"}, held[1]);
    ::close(held[1]);
    ASSERT_GT(second.pid(), 0);
    // Held once it has the log open (its first line comes after that).
    const std::string fdDir = "/proc/" + std::to_string(second.pid()) + "/fd";
    bool opened = false;
    for (int tries = 0; tries < 2000000 && !opened; ++tries) {
        std::error_code ec;
        for (auto& fd : fs::directory_iterator(fdDir, ec))
            if (fs::read_symlink(fd.path(), ec) == logFile) opened = true;
        if (!opened) ::sched_yield();
    }
    ASSERT_TRUE(opened);

    GameProcess first({"--data-dir", data.string(), "--seconds", "1"});
    EXPECT_EQ(first.finish(), 0) << first.output();
    char buf[65536];
    for (ssize_t n; (n = ::read(held[0], buf, sizeof buf)) != 0;)
        if (n < 0 && errno != EINTR) break;
    ::close(held[0]);
    EXPECT_EQ(second.finish(), 0);

    const std::string kept = fileText(logFile.string() + ".1") + fileText(logFile);
    int found = 0;
    for (size_t at = 0; (at = kept.find("] old history line ", at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, oldLines) << "old history lines kept";
    int runs = 0;
    for (size_t at = 0; (at = kept.find("services ready", at)) != std::string::npos; ++at) ++runs;
    EXPECT_EQ(runs, 2) << "both copies' lines are in the log";
}

// The score of a finished song is in the store as soon as the song ends: a kill during the end
// animations loses nothing.
TEST(SongEnd, AKillRightAfterTheSongsEndKeepsTheScore) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    GameProcess run({"--data-dir", data.string(), "--song", "tutorial", "--difficulty", "easy", "--autoplay",
                     "--seconds", "130"});
    ASSERT_TRUE(run.readUntil("Song end. Start bonus time")) << run.output();
    ::kill(run.pid(), SIGKILL);
    EXPECT_EQ(run.finish(), 128 + SIGKILL);
    engine::Prefs after((data / "prefs.sqlite").string());
    EXPECT_GT(after.getInt("high_score_tutorial", 0), 0);
}

// A copy killed while it wrote a file leaves its temporary behind: the next start clears it,
// but not the temporary of a copy still running.
TEST(DataFolder, StaleTemporariesOfDeadCopiesGo) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "outbox");
    pid_t gone = -1;
    {
        GameProcess ended({"--help"});
        gone = ended.pid();
        ended.finish();
    }
    const fs::path stale = data / "outbox" / ("share-0001.png.tmp-" + std::to_string(gone) + "-0");
    const fs::path live = data / "outbox" / ("share-0002.png.tmp-" + std::to_string(::getpid()) + "-0");
    const fs::path notOurs = data / "notes.tmp-x";
    for (const auto& p : {stale, live, notOurs}) std::ofstream(p) << "half";

    GameProcess run({"--data-dir", data.string(), "--seconds", "1"});
    EXPECT_EQ(run.finish(), 0) << run.output();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(notOurs));
}

// Started with no HOME by a user the password database does not know, the game has no home to
// keep its data in: it says so and exits 2 rather than write into the folder it was started from.
TEST(DataFolder, WithoutAnyHomeTheGameRefusesToStart) {
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    // Another user has to reach the binary (a clone under /root is out of its reach).
    for (fs::path at = fs::path(BALLAD_BUILD_DIR "/ballad"); !at.empty() && at != at.root_path(); at = at.parent_path())
        if ((fs::status(at).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << at << " is closed to other users";
    testing_support::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    char* bare[] = {nullptr};
    GameProcess run({"--seconds", "1"}, -1, {"/usr/bin/setpriv", "--reuid=54321", "--regid=54321", "--clear-groups"},
                    bare, dir.str());
    EXPECT_EQ(run.finish(), 2) << run.output();
    EXPECT_NE(run.output().find("no home folder"), std::string::npos) << run.output();
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written where it was started";
}

}  // namespace

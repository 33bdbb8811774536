#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "round/chart/LevelData.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// What may lie where the game expects one of its files. Each must be told apart from a file
// without blocking: a pipe with no writer would stall a plain open or read for good.
enum class Kind { Pipe, Folder, Device, LinkOut };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Pipe: return "named pipe";
        case Kind::Folder: return "folder";
        case Kind::Device: return "device";
        case Kind::LinkOut: return "link out of the folder";
    }
    return "?";
}

// False when this machine cannot make the kind (a device node needs root).
bool make(Kind k, const std::string& path, const std::string& outside) {
    fs::create_directories(fs::path(path).parent_path());
    switch (k) {
        case Kind::Pipe: return ::mkfifo(path.c_str(), 0644) == 0;
        case Kind::Folder: return fs::create_directory(path);
        case Kind::Device: return ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;  // like /dev/zero
        case Kind::LinkOut: {
            std::ofstream(outside) << R"({"SECRET": "outside the data folder"})";
            fs::create_symlink(outside, path);
            return true;
        }
    }
    return false;
}

struct Game {
    App app;
    explicit Game(const std::string& data) {
        ServicesConfig cfg;
        cfg.dataDir = data;
        cfg.logToFile = true;
        installServices(app, cfg);
    }
    ~Game() { Log::setFile(""); }
};

}  // namespace

// Every file the game reads or appends to from its data folder: a pipe, a folder, a device or a
// link leading out in its place is refused at once with a log line naming it, and the game goes
// on with the fallback it has for a missing file.
TEST(FileKinds, NoReaderBlocksOrFollowsAnythingButARegularFileInTheFolder) {
    struct Reader {
        const char* file;  // relative to the data folder
        std::function<void(Game&)> use;
        std::function<void(Game&)> check;  // the fallback is in place
        const char* log;                   // said when it is not a regular file
    };
    const Reader readers[] = {
        {"remote-config.json",
         [](Game& g) {
             Analytics::current().initialize();
             g.app.runFrames(2);
         },
         [](Game&) {
             EXPECT_FALSE(Analytics::current().isRemoteConfigsReady());
             EXPECT_EQ(Analytics::current().getRemoteConfigsValueAsString("SECRET", "none"), "none");
         },
         "remote configuration not available"},
        {"ads.json", [](Game&) { (void)AdSettings::load(); },
         [](Game&) { EXPECT_EQ(AdSettings::load().primary.fill, AdSettings{}.primary.fill); }, "ads.json"},
        {"analytics.jsonl", [](Game&) { Analytics::current().designEvent("a"); }, nullptr, "cannot write events"},
        {"tutorial.json",
         [](Game&) {
             LevelData chart("tutorial", "tutorial");
             EXPECT_TRUE(chart.loaded) << "the packaged chart stands in";
         },
         nullptr, "unusable"},
        {"art.png", [](Game& g) { EXPECT_FALSE(loadPng(g.app.service<Paths>()->dataDir() + "/art.png")); }, nullptr,
         "art.png"},
        {"prefs.sqlite", [](Game&) { Prefs::current().setInt("launches", 1); },
         [](Game&) { EXPECT_FALSE(Prefs::current().persists()); }, "prefs.sqlite"},
    };
    for (Kind kind : {Kind::Pipe, Kind::Folder, Kind::Device, Kind::LinkOut}) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.file) + " as a " + kindName(kind));
            testing_support::TempDir dir;
            const std::string data = dir.str() + "/data";
            if (!make(kind, data + "/" + r.file, dir.str() + "/outside.json")) {
                std::cout << "[ SKIPPED  ] " << r.file << " as a " << kindName(kind) << ": needs root\n";
                continue;
            }
            LogCapture log;
            {
                Game game(data);
                r.use(game);
                if (r.check) r.check(game);
            }
            const bool refusedByPath = kind == Kind::LinkOut && log.contains("a link leads out of the folder");
            EXPECT_TRUE(refusedByPath || log.contains(r.log)) << "no line says what was wrong";
            EXPECT_FALSE(log.contains("outside the data folder")) << "read through the link";
        }
    }
}

// The same check on paths given from outside (--remote-config, a file read by name).
TEST(FileKinds, ReadTextRefusesAnythingButARegularFileWithItsCause) {
    testing_support::TempDir dir;
    const std::string pipe = dir.str() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::ofstream(dir.str() + "/big") << std::string(2000, 'x');
    std::ofstream(dir.str() + "/fine") << "ok";
    struct Case {
        std::string path;
        size_t cap;
        const char* why;  // null: read
    };
    const Case cases[] = {
        {pipe, 1000, "named pipe"},
        {dir.str(), 1000, "folder"},
        {"/dev/zero", 1000, "device"},
        {"/dev/null", 1000, "device"},
        {dir.str() + "/big", 1000, "over the limit"},
        {dir.str() + "/missing", 1000, "No such file"},
        {dir.str() + "/fine", 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        auto text = files::readText(c.path, c.cap, &why);
        if (!c.why) {
            EXPECT_EQ(text, "ok");
            continue;
        }
        EXPECT_FALSE(text);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A file's head: the same refusals, but a longer file is cut, not refused.
    for (const Case& c : cases) {
        SCOPED_TRACE("head of " + c.path);
        std::string why;
        auto text = files::readHead(c.path, c.cap, &why);
        if (!c.why) {
            EXPECT_EQ(text, "ok");
        } else if (std::string(c.why) == "over the limit") {
            EXPECT_EQ(text, std::string(1000, 'x'));
        } else {
            EXPECT_FALSE(text);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    // A picture's header is read the same way: a pipe in place of a picture does not stall.
    EXPECT_FALSE(loadPngHeader(pipe));
    // And the remote configuration named on the command line.
    App app;
    FileAnalytics a(dir.str() + "/events.jsonl", pipe);
    LogCapture log;
    a.initialize();
    app.runFrames(2);
    EXPECT_FALSE(a.isRemoteConfigsReady());
    EXPECT_TRUE(log.contains("named pipe"));
}

// A path that cannot be followed to its end cannot be checked, so it is refused; the services'
// own files go through the same check.
TEST(FileKinds, PathsThatCannotBeCheckedAreRefused) {
    testing_support::TempDir dir;
    const std::string root = dir.str();
    fs::create_symlink(root + "/loop-b", root + "/loop-a");
    fs::create_symlink(root + "/loop-a", root + "/loop-b");
    fs::create_directories(root + "/sub");
    fs::create_symlink("/etc", root + "/sub/etc");
    struct Case {
        const char* relative;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"loop-a", false, "cannot be checked"},
        {"loop-a/x.json", false, "cannot be checked"},
        {"sub/etc/hostname", false, "leads out"},
        {"sub/new.json", true, nullptr},
        {"missing/deeper/file.json", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        LogCapture log;
        auto p = Paths::resolveUnder(root, c.relative);
        EXPECT_EQ(p.has_value(), c.ok);
        if (c.why) {
            EXPECT_TRUE(log.contains(c.why));
        }
    }
}

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/GameRunner.h"
#include "engine/io/Files.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// What a flag that writes a file leaves: its first bytes' mark and its refusal's words.
struct Target {
    const char* flag;
    const char* file;
    const char* mark;  // at offset `markAt` of a written file
    size_t markAt;
    const char* refusal;
};

// `flag` writes a new file or replaces a regular one; whatever else is at the path (a device, a
// pipe, a folder, a link) stays as it is and the run exits 1.
void checkOnlyARegularOrNewFileIsWritten(const Target& target) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: cannot be made here (needs root)
        int code;
        fs::file_type after;
    };
    const Case cases[] = {
        {"new file", [](const std::string&) { return true; }, 0, fs::file_type::regular},
        {"regular file", [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "old"); }, 0,
         fs::file_type::regular},
        {"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, 1, fs::file_type::fifo},
        {"folder", [](const std::string& p) { return fs::create_directory(p); }, 1, fs::file_type::directory},
        {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }, 1,
         fs::file_type::character},
        {"link to a file",
         [](const std::string& p) {
             std::ofstream(p + ".target") << "keep";
             fs::create_symlink(p + ".target", p);
             return true;
         },
         1, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string shot = dir.str() + "/" + target.file;
        if (!c.make(shot)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs root\n";
            continue;
        }
        std::ostringstream out, err;
        EXPECT_EQ(runGame({"--headless", "--data-dir", dir.str() + "/data", "--scene", "TestCard", "--seconds", "0.1",
                           target.flag, shot},
                          out, err),
                  c.code)
            << err.str();
        EXPECT_EQ(fs::symlink_status(shot).type(), c.after);
        if (c.code == 0) {
            EXPECT_EQ(engine::files::readText(shot).value_or("").substr(target.markAt, 4), target.mark);
        } else {
            EXPECT_NE(err.str().find(target.refusal), std::string::npos) << err.str();
        }
        if (fs::exists(shot + ".target")) {
            EXPECT_EQ(engine::files::readText(shot + ".target"), "keep");
        }
        // No temporary file is left behind.
        for (auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

}  // namespace

TEST(ScreenshotTarget, OnlyARegularOrNewFileIsWritten) {
    checkOnlyARegularOrNewFileIsWritten({"--screenshot", "shot.png", "PNG\r", 1, "could not write the screenshot"});
}

TEST(AudioOutTarget, OnlyARegularOrNewFileIsWritten) {
    checkOnlyARegularOrNewFileIsWritten({"--audio-out", "sound.wav", "WAVE", 8, "could not write the sound"});
}

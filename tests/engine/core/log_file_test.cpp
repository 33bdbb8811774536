#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path) { return testing_support::readFile(path); }

int count(const std::string& text, const std::string& what) { return testing_support::countOf(text, what); }

}  // namespace

// A log file that cannot be written is said once on stderr, however many lines follow, and
// nothing blocks; the game's lines still reach stderr.
TEST(LogFile, AnUnwritableLogIsSaidOnceOnStderr) {
    struct Case {
        const char* name;
        const char* file;  // in the temporary folder
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder", "logs/ballad.log", [](const std::string& p) { fs::create_directories(p); }},
        {"named pipe", "logs/ballad.log", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"link", "logs/ballad.log",
         [](const std::string& p) {
             std::ofstream(p + ".real") << "";
             fs::create_symlink(p + ".real", p);
         }},
        // Its folder cannot be made: a file holds the name.
        {"folder in the way", "blocker/ballad.log",
         [](const std::string& p) { std::ofstream(fs::path(p).parent_path().string()) << ""; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        fs::create_directories(dir.path() / "logs");
        const std::string path = dir.str() + "/" + c.file;
        c.make(path);
        testing::internal::CaptureStderr();
        Log::setFile(path);
        for (int i = 0; i < 5; ++i) Log::info("line " + std::to_string(i));
        Log::setFile("");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(err, "log: cannot write"), 1) << err;
        EXPECT_EQ(count(err, "] line "), 5);
    }
}

// One entry is one line: control bytes in outside text are escaped, in the file, on stderr and
// in what sinks see; UTF-8 passes as it is.
TEST(LogFile, ControlBytesAreEscaped) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"name\n[error] forged line", "name\\n[error] forged line"},
        {"bell\a and escape \x1b[31mred", "bell\\x07 and escape \\x1b[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\tand cr\r", "tab\\tand cr\\r"},
        {"del \x7f", "del \\x7f"},
        {"Xin chào, Sơn Tùng", "Xin chào, Sơn Tùng"},
        // C1 controls are controls too, and bytes that are not UTF-8 reach no terminal raw.
        {"csi \xc2\x9b" "31m next line \xc2\x85 end", "csi \\xc2\\x9b31m next line \\xc2\\x85 end"},
        {"lone \x9b and \xff\xfe", "lone \\x9b and \\xff\\xfe"},
        {"cut \xe1\xbb" " and overlong \xc0\xaf", "cut \\xe1\\xbb and overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80 emoji \xf0\x9f\x8e\xb5", "surrogate \\xed\\xa0\\x80 emoji \xf0\x9f\x8e\xb5"},
        // A reply dumped whole is cut with a mark.
        {std::string(3 * Log::kMaxLineBytes, '\x01'),
         [] {
             std::string s;
             while (s.size() < Log::kMaxLineBytes) s += "\\x01";
             return s + " [line cut: " + std::to_string(3 * Log::kMaxLineBytes) + " bytes in all]";
         }()},
    };
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/ballad.log";
    Log::setFile(path);
    LogCapture capture;
    for (const Case& c : cases) Log::warning(c.text);
    Log::setFile("");
    const std::string file = slurp(path);
    EXPECT_EQ(count(file, "\n"), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_NE(file.find("[warning] " + c.logged + "\n"), std::string::npos) << file;
        EXPECT_TRUE(capture.contains(c.logged));
    }
}

// The file is rotated at its cap: one older file is kept, so the folder never holds more than
// twice the cap, and no line is lost or split across the two.
TEST(LogFile, RotatesAtTheCap) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/ballad.log";
    Log::setEchoToStderr(false);
    Log::setFile(path);
    const std::string filler(1000, 'x');
    const int lines = static_cast<int>(Log::kMaxFileBytes / 1000) * 3;
    for (int i = 0; i < lines; ++i) Log::info(filler);
    Log::info("the last line");
    Log::setFile("");
    Log::setEchoToStderr(true);
    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_FALSE(fs::exists(path + ".2"));
    EXPECT_LE(fs::file_size(path), Log::kMaxFileBytes);
    EXPECT_LE(fs::file_size(path + ".1"), Log::kMaxFileBytes);
    const std::string now = slurp(path), before = slurp(path + ".1");
    EXPECT_NE(now.find("the last line\n"), std::string::npos);
    for (const std::string* f : {&now, &before}) {
        EXPECT_EQ(f->front(), '[');
        EXPECT_EQ(f->back(), '\n');
    }
}

// The bot and the input script through the whole program, as a developer runs them: one report
// line of each a round (a pause and its count-in are the same round), the interstitial after a
// round closed by the bot so the next song plays, and the script lines listed by --help.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/GameRunner.h"
#include "tests/support/TestApp.h"

namespace {

std::string runLog(const std::vector<std::string>& args, const std::string& data) {
    std::ostringstream out, err;
    EXPECT_EQ(runGame(args, out, err), 0) << err.str();
    std::ifstream in(data + "/logs/ballad.log");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BotAndScript, APausedRoundReportsOnceEachAndTheNextSongFollowsTheInterstitial) {
    testing_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    const std::string script = dir.str() + "/pause.txt";
    std::ofstream(script) << "6 tap BtnPause\n7 tap BtnResume\n";
    const std::string log = runLog({"--headless", "--data-dir", data, "--song", "tutorial", "--autoplay", "--script",
                                    script, "--ads", "fill", "--seconds", "150"},
                                   data);
    EXPECT_EQ(count(log, "autoplay: song=tutorial "), 1) << "one bot report for the paused round";
    EXPECT_EQ(count(log, "script: song=tutorial "), 1) << "one script report for the paused round";
    EXPECT_NE(log.find("script: song=tutorial score="), std::string::npos);
    EXPECT_GE(count(log, "autoplay: close the advertisement"), 1) << "the interstitial after the round is closed";
    EXPECT_EQ(count(log, "scene: Game"), 2) << "and the next song is played";
}

TEST(BotAndScript, HelpListsEveryScriptLine) {
    std::ostringstream out, err;
    ASSERT_EQ(runGame({"--help"}, out, err), 0);
    const std::string help = out.str() + err.str();
    for (const char* line : {"down|move|up <finger> <x> <y>", "key <name>", "tap <name>", "music", "type <text>"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
}

}  // namespace

// The bot and the input script through the whole program, as a developer runs them: one report
// line of each a round (a pause and its count-in are the same round), the interstitial after a
// round closed by the bot so the next song plays, and the script lines listed by --help.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "tests/support/TestApp.h"

namespace {

using testing_support::countOf;

std::string runLog(const std::vector<std::string>& args, const std::string& data) {
    std::ostringstream out, err;
    EXPECT_EQ(runGame(args, out, err), 0) << err.str();
    return testing_support::readFile(data + "/logs/ballad.log");
}

TEST(BotAndScript, APausedRoundReportsOnceEachAndTheNextSongFollowsTheInterstitial) {
    testing_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    const std::string script = dir.str() + "/pause.txt";
    std::ofstream(script) << "6 tap BtnPause\n7 tap BtnResume\n";
    const std::string log = runLog({"--headless", "--data-dir", data, "--song", "tutorial", "--autoplay", "--script",
                                    script, "--ads", "fill", "--seconds", "150"},
                                   data);
    EXPECT_EQ(countOf(log, "autoplay: song=tutorial "), 1) << "one bot report for the paused round";
    EXPECT_EQ(countOf(log, "script: song=tutorial "), 1) << "one script report for the paused round";
    EXPECT_NE(log.find("script: song=tutorial score="), std::string::npos);
    EXPECT_GE(countOf(log, "autoplay: close the advertisement"), 1) << "the interstitial after the round is closed";
    EXPECT_EQ(countOf(log, "scene: Game"), 2) << "and the next song is played";
}

TEST(BotAndScript, HelpListsEveryScriptLine) {
    std::ostringstream out, err;
    ASSERT_EQ(runGame({"--help"}, out, err), 0);
    const std::string help = out.str() + err.str();
    for (const char* line : {"down|move|up <finger> <x> <y>", "key <name>", "tap <name>", "music", "type <text>"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
}

}  // namespace

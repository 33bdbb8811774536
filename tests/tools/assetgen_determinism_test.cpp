/*
 * Runs the assetgen program through the shell and judges it by its exit status and the files it
 * leaves. One test generates the same song into two temporary directories and compares the results
 * byte by byte; the other asks for an unknown song and expects an error and an empty directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestApp.h"
#include "tests/tools/assetgen_support.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

namespace {

int runAssetgen(const std::string& args) {
    std::string cmd = "'" + (buildDir() / "assetgen").string() + "' " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// Keys are relative to the root, so trees in different temporary directories can be compared by
// name. The map keeps them sorted, which the expected name list depends on: "-" sorts before ".",
// so tutorial-easy.json precedes tutorial.json.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readFile(e.path());
    return out;
}

std::string catalogueFile() { return (fs::path(BALLAD_SOURCE_DIR) / "assets/SongData.json").string(); }

}  // namespace

TEST(AssetgenDeterminism, SameSongTwiceGivesTheSameBytes) {
    testing_support::TempDir a, b;
    const std::string song = "song tutorial --seconds 14 --catalogue '" + catalogueFile() + "' --out ";
    ASSERT_EQ(runAssetgen(song + "'" + a.str() + "'"), 0);
    ASSERT_EQ(runAssetgen(song + "'" + b.str() + "'"), 0);
    auto first = filesUnder(a.path()), second = filesUnder(b.path());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : first) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Level/tutorial-easy.json", "Level/tutorial-hard.json", "Level/tutorial.json",
                                               "MusicData/tutorial_Inst.mp3", "MusicData/tutorial_Voices.mp3"}));
    // Checked first because second[name] below adds an empty entry for a name it lacks.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        EXPECT_FALSE(bytes.empty()) << name;
        // Compares inside EXPECT_TRUE so that a mismatch prints the file name and not the raw MP3
        // bytes.
        EXPECT_TRUE(bytes == second[name]) << name << " differs between two runs";
    }
}

TEST(AssetgenDeterminism, UnknownSongFailsAndWritesNothing) {
    testing_support::TempDir out;
    EXPECT_NE(runAssetgen("song no-such-song --catalogue '" + catalogueFile() + "' --out '" + out.str() + "'"), 0);
    EXPECT_TRUE(filesUnder(out.path()).empty());
}

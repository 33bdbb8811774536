#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameRunner.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

namespace {

void le(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A WAV (under the track's .mp3 name; the decoder goes by content) claiming `rate` Hz.
void forgedTrack(const std::string& path, uint32_t rate, uint32_t payload) {
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    le(out, 36 + payload, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, 1, 2);
    le(out, rate, 4);
    le(out, rate * 2, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out << "data";
    le(out, payload, 4);
    out << std::string(payload, '\0');
}

}  // namespace

// A track in the data folder (preferred over the packaged one) that cannot be decoded leaves the
// packaged track to play: the round is played through by the bot and the run exits 0.
TEST(BadTrack, ADataFolderTrackThatFailsFallsBackToThePackagedOne) {
    struct Case {
        const char* name;
        const char* file;
        uint32_t rate;  // 0: not a sound file at all
    };
    const Case cases[] = {
        {"a 1 Hz header", "tutorial_Inst.mp3", 1},
        {"a 10 MHz header", "tutorial_Voices.mp3", 10000000},
        {"not sound", "tutorial_Inst.mp3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string data = dir.str() + "/data";
        fs::create_directories(data + "/MusicData");
        const std::string track = data + "/MusicData/" + c.file;
        if (c.rate) forgedTrack(track, c.rate, 100 * 1024);
        else std::ofstream(track) << "these are words, not sound";
        std::ostringstream out, err;
        ASSERT_EQ(runGame({"--headless", "--data-dir", data, "--song", "tutorial", "--difficulty", "easy", "--autoplay",
                           "--seconds", "130"},
                          out, err),
                  0)
            << err.str();
        const std::string log = err.str() + out.str() +
                                [&] {
                                    std::ifstream in(data + "/logs/ballad.log");
                                    std::ostringstream s;
                                    s << in.rdbuf();
                                    return s.str();
                                }();
        EXPECT_NE(log.find("from the data folder did not load"), std::string::npos);
        EXPECT_NE(log.find("playing the packaged one"), std::string::npos);
        EXPECT_NE(log.find("autoplay: song=tutorial difficulty=easy"), std::string::npos);
        EXPECT_NE(log.find("misses=0"), std::string::npos);
    }
}

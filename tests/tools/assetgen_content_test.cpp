/*
 * Checks the built songs against the catalogue: audio of a sensible length, and three charts per
 * song that load, follow the beat and grow with difficulty. Both tests walk catalogue() and build
 * file names from a song's base. Charts pass through loadChart, so the assertions can use the long
 * key names whichever form is on disk. Everything is read from the build's assets directory, so
 * the assets must have been generated before these tests run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/assetgen_support.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

namespace {

constexpr double kDelays = 0.05 + 0.175;  // the round's default "DTPMUSIC" and "DTCDEF"

// Parses without exceptions. A missing file reads as empty text and, like malformed JSON, comes
// back as a discarded value, which the caller's is_object() assertion turns into an ordinary test
// failure.
nlohmann::json loadChart(const fs::path& p) {
    auto doc = nlohmann::json::parse(readFile(p), nullptr, false);
    return doc.is_discarded() ? doc : expandKeys(doc);
}

}  // namespace

TEST(AssetgenContent, EveryCatalogueSongHasTracksAndThreeCharts) {
    auto songs = catalogue();
    ASSERT_FALSE(songs.empty());
    bool sawTutorial = false;
    for (const auto& s : songs) {
        sawTutorial |= s.id == "tutorial";
        std::vector<std::string> tracks =
            s.hasVocal ? std::vector<std::string>{s.base + "_Inst", s.base + "_Voices"} : std::vector<std::string>{s.base};
        for (const auto& t : tracks) {
            Envelope env;
            // Only env.seconds is used here, and it counts decoded frames, so the coarser 0.05 s
            // window just means fewer reads and does not change the measured length.
            ASSERT_TRUE(envelope(assetsDir() / "MusicData" / (t + ".mp3"), env, 0.05)) << t;
            EXPECT_GE(env.seconds, 60.0) << t;
            EXPECT_LE(env.seconds, 120.0) << t;
        }
        for (const char* suffix : {"", "-easy", "-hard"})
            EXPECT_TRUE(fs::exists(assetsDir() / "Level" / (s.base + suffix + ".json"))) << s.base << suffix;
    }
    EXPECT_TRUE(sawTutorial);
}

TEST(AssetgenContent, ChartsHaveTheLoaderKeysAndFollowTheBeatGrid) {
    int compact = 0;
    for (const auto& s : catalogue()) {
        std::map<std::string, size_t> rowCounts;
        for (const char* suffix : {"-easy", "", "-hard"}) {
            SCOPED_TRACE(s.base + suffix);
            fs::path path = assetsDir() / "Level" / (s.base + suffix + ".json");
            std::string text = readFile(path);
            // Searches the raw text, because loadChart renames "g1" to "track_1" and the evidence
            // would be gone. The quotes make it match the whole key.
            compact += text.find("\"g1\"") != std::string::npos;
            auto chart = loadChart(path);
            ASSERT_TRUE(chart.is_object());
            for (const char* key : {"songName", "singer", "bpm", "num_note", "min_length", "max_length", "speed_offset", "track_1"})
                EXPECT_TRUE(chart.contains(key)) << key;
            // Fatal, since bpm becomes a divisor for the whole grid below.
            ASSERT_TRUE(chart["bpm"].is_number_integer());
            int bpm = chart["bpm"].get<int>();
            EXPECT_GE(bpm, 80);
            EXPECT_LE(bpm, 170);
            auto rows = rowsOf(chart);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(chart["num_note"].get<size_t>(), rows.size());
            rowCounts[suffix] = rows.size();

            const double beat = 60.0 / bpm;
            const std::string diff = suffix;
            // Hard charts may use quarter beats, the others only half beats. At 120 bpm a beat is
            // 0.5 s, so the grid is 0.125 s for hard and 0.25 s otherwise.
            const double grid = diff == "-hard" ? beat / 4 : beat / 2;
            int player = 0, opponent = 0, longs = 0;
            // Starts below zero so that a first row at time 0 passes; rows sharing the same time
            // pass too.
            double last = -1;
            for (const Row& r : rows) {
                // The grid applies to the onset, not to the stored time. At 120 bpm a normal row
                // stored at 0.275 has its onset at 0.5, so k is 2 and the difference is 0.
                double onset = r.start + kDelays;
                double k = std::round(onset / grid);
                EXPECT_NEAR(onset, k * grid, 0.003) << "row at " << r.start;
                EXPECT_GE(r.start, last);  // file order is time order
                last = r.start;
                if (r.player) {
                    ++player;
                    EXPECT_GE(r.noteId, 0);
                    EXPECT_LE(r.noteId, 3);
                } else {
                    ++opponent;
                    EXPECT_GE(r.noteId, 4);
                    EXPECT_LE(r.noteId, 7);
                }
                longs += r.length > 0;
            }
            EXPECT_GT(player, 0);
            EXPECT_GT(opponent, 0);
            EXPECT_GT(longs, 0);

            // Every row carries its head note at the row's own time.
            for (const auto& seg : chart["track_1"])
                for (const auto& group : seg["notes"]) {
                    ASSERT_FALSE(group.empty());
                    for (const auto& r : group) {
                        ASSERT_FALSE(r["notes"].empty());
                        EXPECT_DOUBLE_EQ(r["notes"][0]["start_time"].get<double>(), r["start_time"].get<double>());
                        EXPECT_TRUE(r.contains("extra_notes"));
                        EXPECT_TRUE(r.contains("size_y"));
                    }
                }
        }
        // Easy must have strictly fewer rows than the unsuffixed chart, while hard may have the
        // same number and differ in other ways.
        EXPECT_LT(rowCounts["-easy"], rowCounts[""]);
        EXPECT_LE(rowCounts[""], rowCounts["-hard"]);
    }
    EXPECT_GT(compact, 0) << "some charts use the short keys";
}

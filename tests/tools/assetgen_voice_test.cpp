#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/assetgen_support.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

// The vocal track sings where the player's notes are and is quiet in the long rests between
// phrases, so muting it on a miss is heard and the chart follows the voice.
TEST(AssetgenVoices, EnergyAtPlayerNotesAndSilenceInRests) {
    auto songs = catalogue();
    // A few songs of different tempi keep this test quick; the content test covers the rest.
    std::vector<CatalogueSong> picked;
    for (size_t i = 0; i < songs.size() && picked.size() < 4; i += 5)
        if (songs[i].hasVocal) picked.push_back(songs[i]);
    ASSERT_FALSE(picked.empty());
    for (const auto& s : picked) {
        SCOPED_TRACE(s.id);
        Envelope env;
        ASSERT_TRUE(envelope(assetsDir() / "MusicData" / (s.base + "_Voices.mp3"), env));
        auto chart = expandKeys(nlohmann::json::parse(readFile(assetsDir() / "Level" / (s.base + ".json"))));
        auto rows = rowsOf(chart);
        double peak = *std::max_element(env.rms.begin(), env.rms.end());
        ASSERT_GT(peak, 0.01);

        std::vector<double> onsets;
        for (const Row& r : rows)
            if (r.player) onsets.push_back(r.start + 0.225);
        const double beat = 60.0 / chart["bpm"].get<int>();
        int voiced = 0;
        for (size_t i = 0; i < onsets.size(); ++i) {
            double t = onsets[i], next = i + 1 < onsets.size() ? onsets[i + 1] : t + 1;
            voiced += env.maxIn(t, t + std::min(0.15, next - t - 0.02)) > 0.1 * peak;
        }
        EXPECT_GE(voiced, static_cast<int>(onsets.size() * 0.9)) << voiced << " of " << onsets.size();

        // Rests: the gaps between phrases, where the lead answers. A phrase's last syllable is
        // held for less than two beats.
        int rests = 0, quiet = 0;
        for (size_t i = 0; i + 1 < onsets.size(); ++i) {
            double a = onsets[i] + 2 * beat, b = onsets[i + 1] - 0.05;
            if (b - a < 0.4) continue;
            ++rests;
            quiet += env.maxIn(a, b) < 0.03 * peak;
        }
        EXPECT_GT(rests, 3);
        EXPECT_GE(quiet, static_cast<int>(rests * 0.9)) << quiet << " of " << rests;
    }
}

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/assetgen_support.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

namespace {

constexpr double kDelays = 0.225;  // a row's onset in the audio is its time plus the round's delays

struct Voices {
    Envelope env;
    double peak = 0, beat = 0.5;
    std::vector<double> player, opponent;  // onsets in the audio
};

Voices load(const CatalogueSong& s) {
    Voices v;
    if (!envelope(assetsDir() / "MusicData" / (s.base + "_Voices.mp3"), v.env)) return v;
    auto chart = expandKeys(nlohmann::json::parse(readFile(assetsDir() / "Level" / (s.base + ".json"))));
    for (const Row& r : rowsOf(chart)) (r.player ? v.player : v.opponent).push_back(r.start + kDelays);
    v.peak = v.env.rms.empty() ? 0 : *std::max_element(v.env.rms.begin(), v.env.rms.end());
    v.beat = 60.0 / chart["bpm"].get<int>();
    return v;
}

// How many of `onsets` are sung: loud just after the onset, before the next one.
int voicedAt(const Voices& v, const std::vector<double>& onsets) {
    int voiced = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        double t = onsets[i], next = i + 1 < onsets.size() ? onsets[i + 1] : t + 1;
        voiced += v.env.maxIn(t, t + std::min(0.15, next - t - 0.02)) > 0.1 * v.peak;
    }
    return voiced;
}

// Median distance from each onset to the voice's steepest rise around it (a syllable's start).
double medianLag(const Voices& v, const std::vector<double>& onsets) {
    std::vector<double> lags;
    for (double t : onsets) {
        double best = -1, at = t;
        for (double u = t - 0.06; u < t + 0.1; u += v.env.window) {
            double rise = v.env.at(u) - v.env.at(u - v.env.window);
            if (rise > best) { best = rise; at = u; }
        }
        lags.push_back(std::abs(at - t));
    }
    if (lags.empty()) return 1.0;
    std::nth_element(lags.begin(), lags.begin() + lags.size() / 2, lags.end());
    return lags[lags.size() / 2];
}

std::vector<CatalogueSong> someSongs() {
    // A few songs of different tempi keep this test quick; the content test covers the rest.
    auto songs = catalogue();
    std::vector<CatalogueSong> picked;
    for (size_t i = 0; i < songs.size() && picked.size() < 4; i += 5)
        if (songs[i].hasVocal) picked.push_back(songs[i]);
    return picked;
}

}  // namespace

// Both singers are on the vocal track, each where its own notes are, so muting it on a miss is
// heard and the boxes follow the voices.
TEST(AssetgenVoices, BothSingersAreHeardAtTheirNotes) {
    auto picked = someSongs();
    ASSERT_FALSE(picked.empty());
    for (const auto& s : picked) {
        SCOPED_TRACE(s.id);
        Voices v = load(s);
        ASSERT_GT(v.peak, 0.01);
        ASSERT_FALSE(v.opponent.empty());
        int player = voicedAt(v, v.player), opponent = voicedAt(v, v.opponent);
        EXPECT_GE(player, static_cast<int>(v.player.size() * 0.9)) << player << " of " << v.player.size();
        EXPECT_GE(opponent, static_cast<int>(v.opponent.size() * 0.9)) << opponent << " of " << v.opponent.size();
        // The opponent's syllables start as close to their notes as the player's do.
        double playerLag = medianLag(v, v.player), opponentLag = medianLag(v, v.opponent);
        EXPECT_LE(playerLag, 0.08);
        EXPECT_LE(opponentLag, playerLag + 0.02) << "player " << playerLag;
    }
}

// Where neither sings (after a phrase has rung out, before the next singer's note), the track
// is quiet. The tutorial's singers trade bars without such rests.
TEST(AssetgenVoices, QuietWhereNeitherSings) {
    for (const auto& s : someSongs()) {
        if (s.id == "tutorial") continue;
        SCOPED_TRACE(s.id);
        Voices v = load(s);
        std::vector<double> all(v.player);
        all.insert(all.end(), v.opponent.begin(), v.opponent.end());
        std::sort(all.begin(), all.end());
        int rests = 0, quiet = 0;
        for (size_t i = 0; i + 1 < all.size(); ++i) {
            // A phrase's last syllable is held for less than two beats.
            double a = all[i] + 2 * v.beat, b = all[i + 1] - 0.05;
            if (b - a < 0.4) continue;
            ++rests;
            quiet += v.env.maxIn(a, b) < 0.03 * v.peak;
        }
        EXPECT_GT(rests, 3);
        EXPECT_GE(quiet, static_cast<int>(rests * 0.9)) << quiet << " of " << rests;
    }
}

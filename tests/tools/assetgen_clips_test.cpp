// The generated sound clips as a player hears them: a count-in of distinct spoken words, music
// that ends where its sound ends, and a menu theme that loops without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/assetgen_support.h"

using namespace assetgen_test;

namespace {

struct Clip {
    int rate = 0;
    std::vector<float> mono;  // channels averaged
};

Clip read(const std::string& name) {
    Clip c;
    SF_INFO info{};
    SNDFILE* f = sf_open((assetsDir() / "Audio" / (name + ".flac")).c_str(), SFM_READ, &info);
    if (!f) return c;
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    c.rate = info.samplerate;
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        for (int ch = 0; ch < info.channels; ++ch) sum += all[static_cast<size_t>(i * info.channels + ch)];
        c.mono.push_back(sum / static_cast<float>(info.channels));
    }
    return c;
}

double rms(const std::vector<float>& x, size_t from, size_t count) {
    double acc = 0;
    size_t n = 0;
    for (size_t i = from; i < from + count && i < x.size(); ++i, ++n) acc += double(x[i]) * x[i];
    return n ? std::sqrt(acc / double(n)) : 0.0;
}

double db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

}  // namespace

TEST(AssetgenClips, TheCountInSaysFourDifferentWords) {
    std::vector<Clip> words;
    for (int i = 1; i <= 4; ++i) {
        words.push_back(read("intro" + std::to_string(i)));
        ASSERT_GT(words.back().mono.size(), 2000u) << "intro" << i;
        EXPECT_GT(db(rms(words.back().mono, 0, words.back().mono.size())), -30.0) << "intro" << i << " is heard";
    }
    // No two alike: their sampled waveforms differ well beyond rounding.
    for (size_t a = 0; a < words.size(); ++a)
        for (size_t b = a + 1; b < words.size(); ++b) {
            const auto& x = words[a].mono;
            const auto& y = words[b].mono;
            double diff = 0;
            size_t n = std::max(x.size(), y.size());
            for (size_t i = 0; i < n; ++i) {
                double d = (i < x.size() ? x[i] : 0.f) - (i < y.size() ? y[i] : 0.f);
                diff += d * d;
            }
            EXPECT_GT(std::sqrt(diff / double(n)), 0.01) << "intro" << a + 1 << " and intro" << b + 1;
        }
}

TEST(AssetgenClips, MusicClipsEndWhereTheirSoundEnds) {
    for (const char* name : {"gameOver", "gameOverEnd", "intro5", "star3"}) {
        SCOPED_TRACE(name);
        Clip c = read(name);
        ASSERT_GT(c.rate, 0);
        // The last 0.3 s are not all near-silence (below -50 dBFS).
        size_t tail = static_cast<size_t>(0.3 * c.rate);
        ASSERT_GT(c.mono.size(), tail);
        double loudest = 0;
        for (size_t i = c.mono.size() - tail; i < c.mono.size(); ++i) loudest = std::max(loudest, double(std::fabs(c.mono[i])));
        EXPECT_GT(db(loudest), -50.0);
    }
}

TEST(AssetgenClips, TheMenuThemeLoopsWithoutASeam) {
    Clip c = read("menuTheme");
    ASSERT_GT(c.mono.size(), static_cast<size_t>(20 * c.rate));
    const auto& x = c.mono;
    // Whole bars: no fade at the end, the end as loud as the start.
    size_t half = static_cast<size_t>(0.5 * c.rate);
    double end = rms(x, x.size() - half, half), start = rms(x, 0, half);
    EXPECT_GT(db(end), -35.0);
    EXPECT_LT(std::fabs(db(end) - db(start)), 8.0) << "end " << db(end) << " dB, start " << db(start) << " dB";
    // The jump from the last sample to the first is no bigger than the music's own steps.
    std::vector<double> steps;
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(double(x[i]) - x[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    double p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(double(x.front()) - x.back()), p99);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/audio/AudioClock.h"

using engine::AudioClock;

// A fake device: the speaker plays at exactly 48 kHz from time 0; it asks for a buffer every
// `buffer` frames, but the callback thread wakes up late by an irregular amount. Between
// callbacks the game reads the clock at irregular times.
TEST(AudioClock, MonotonicAndWithinAMillisecondWithIrregularCallbacks) {
    struct Case {
        int buffer;
        double maxLateMs;
        unsigned seed;
    };
    const Case cases[] = {{512, 3.0, 1}, {1024, 4.0, 2}, {2048, 2.0, 3}, {256, 1.5, 4}};
    const double rate = 48000;
    for (const Case& c : cases) {
        SCOPED_TRACE("buffer " + std::to_string(c.buffer) + ", late up to " + std::to_string(c.maxLateMs) + " ms");
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<double> late(0.0, c.maxLateMs / 1000.0);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        AudioClock clock(rate, c.buffer);
        const double period = c.buffer / rate;
        double last = -1;
        double worst = 0;
        int reads = 0;
        for (int k = 0; k * period < 4.0; ++k) {
            double at = k * period + late(rng);
            clock.onCallback(at, c.buffer);
            double next = (k + 1) * period;
            std::vector<double> reads_at;
            for (int q = 0, n = 1 + static_cast<int>(unit(rng) * 4); q < n; ++q)
                reads_at.push_back(at + unit(rng) * (next - at));
            std::sort(reads_at.begin(), reads_at.end());
            for (double t : reads_at) {
                double p = clock.position(t);
                ASSERT_GE(p, last) << "ran backward at " << t;
                last = p;
                // Heard now: everything played since 0, less the buffer queued ahead.
                double truth = t * rate - c.buffer;
                if (t > 0.5) {
                    worst = std::max(worst, std::abs(p - truth));
                    ++reads;
                }
            }
        }
        EXPECT_GT(reads, 100);
        EXPECT_LE(worst, rate * 0.001) << "worst error " << worst / rate * 1000 << " ms";
    }
}

TEST(AudioClock, NeverPassesWhatWasMixedAndStartsAtZero) {
    AudioClock clock(48000, 1024);
    EXPECT_EQ(clock.position(5.0), 0.0);
    clock.onCallback(0.0, 1024);
    clock.onCallback(0.02, 1024);
    // The callbacks stop (device stalled): the estimate holds at the mixed total.
    double p = clock.position(10.0);
    EXPECT_LE(p, 2048.0);
    EXPECT_GE(clock.position(11.0), p);
}

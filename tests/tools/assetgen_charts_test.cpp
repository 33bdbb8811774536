// The generator's contract for the built-in charts, measured on the charts the build wrote:
// how the difficulties scale, where long notes go and let go, how lanes follow the tune, and
// how the tutorial keeps a new player busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/tools/assetgen_support.h"
#include "tools/assetgen/Composer.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

namespace {

constexpr double kDelays = 0.05 + 0.175;  // the round's default "DTPMUSIC" and "DTCDEF"

struct Chart {
    int bpm = 0;
    std::vector<Row> rows;    // every box, time order
    std::vector<Row> player;  // the player's boxes
    double beat() const { return 60.0 / bpm; }
    int longs() const {
        return static_cast<int>(std::count_if(player.begin(), player.end(), [](const Row& r) { return r.length > 0; }));
    }
};

Chart load(const CatalogueSong& s, const std::string& suffix) {
    Chart c;
    auto doc = nlohmann::json::parse(readFile(assetsDir() / "Level" / (s.base + suffix + ".json")), nullptr, false);
    if (doc.is_discarded()) return c;
    doc = expandKeys(doc);
    c.bpm = doc["bpm"].get<int>();
    c.rows = rowsOf(doc);
    for (const Row& r : c.rows)
        if (r.player) c.player.push_back(r);
    return c;
}

assetgen::SongPlan compose(const CatalogueSong& s) {
    assetgen::ComposeOptions o;
    o.id = s.id;
    o.title = s.songName;
    o.withVoice = s.hasVocal;
    o.gentle = s.id == "tutorial";
    return assetgen::Composer::compose(o);
}

const char* const kSuffixes[] = {"-easy", "", "-hard"};

}  // namespace

TEST(AssetgenCharts, DifficultiesScaleAndHoldWhereTheSingerHolds) {
    for (const auto& s : catalogue()) {
        SCOPED_TRACE(s.id);
        Chart easy = load(s, "-easy"), normal = load(s, ""), hard = load(s, "-hard");
        ASSERT_FALSE(normal.player.empty());
        double n = static_cast<double>(normal.player.size());
        // Easy about 55-65% of normal's player notes, hard 130-170% (chords and fills).
        EXPECT_GE(easy.player.size() / n, 0.55);
        EXPECT_LE(easy.player.size() / n, 0.65);
        EXPECT_GE(hard.player.size() / n, 1.30);
        EXPECT_LE(hard.player.size() / n, 1.70);

        // Normal holds every syllable sung for a beat or more (on its eighth grid) unless the
        // next box in its lane comes too soon to let go in time.
        auto plan = compose(s);
        int heldSyllables = 0;
        for (const auto& e : plan.events)
            heldSyllables += e.player && !e.fill && e.step % 2 == 0 && e.steps >= 4;
        EXPECT_GT(heldSyllables, 0);
        EXPECT_GE(normal.longs(), heldSyllables * 9 / 10) << normal.longs() << " of " << heldSyllables;
        // Hard about 20-35% long; easy a few.
        double hardLong = hard.longs() / static_cast<double>(hard.player.size());
        EXPECT_GE(hardLong, 0.20);
        EXPECT_LE(hardLong, 0.35);
        EXPECT_GT(easy.longs(), 0);
        EXPECT_LT(easy.longs(), normal.longs());
    }
}

TEST(AssetgenCharts, HoldsLetGoBeforeTheNextBoxInTheirLane) {
    for (const auto& s : catalogue())
        for (const char* suffix : kSuffixes) {
            SCOPED_TRACE(s.id + suffix);
            Chart c = load(s, suffix);
            const double gap = std::max(c.beat() / 4, 0.12) - 0.001;  // the file rounds to 0.1 ms
            for (size_t i = 0; i < c.rows.size(); ++i) {
                const Row& r = c.rows[i];
                if (r.length <= 0) continue;
                EXPECT_GE(r.length, 0.2) << "at " << r.start;
                for (size_t j = i + 1; j < c.rows.size(); ++j) {
                    const Row& next = c.rows[j];
                    if (next.noteId % 4 != r.noteId % 4 || next.start <= r.start) continue;
                    EXPECT_GE(next.start - (r.start + r.length), gap) << "hold at " << r.start;
                    break;
                }
            }
        }
}

TEST(AssetgenCharts, LanesFollowTheTuneAndShareTheWork) {
    for (const auto& s : catalogue()) {
        SCOPED_TRACE(s.id);
        // In the composer's events: within a phrase, a higher note never lies left of a lower
        // one and a repeated note keeps its lane.
        auto plan = compose(s);
        int moves = 0, rightward = 0;
        for (size_t i = 1; i < plan.events.size(); ++i) {
            const auto& a = plan.events[i - 1];
            const auto& b = plan.events[i];
            if (a.phrase != b.phrase || a.fill || b.fill) continue;
            if (b.key == a.key) {
                EXPECT_EQ(b.lane, a.lane) << "step " << b.step;
            } else if (b.key > a.key) {
                EXPECT_GE(b.lane, a.lane) << "step " << b.step;
            } else {
                EXPECT_LE(b.lane, a.lane) << "step " << b.step;
            }
            if (b.key != a.key) {
                ++moves;
                rightward += (b.key > a.key) == (b.lane > a.lane) && b.lane != a.lane;
            }
        }
        EXPECT_GE(rightward, moves / 2) << "most steps of the tune move the lane";

        // Normal's boxes sit on those lanes.
        Chart normal = load(s, "");
        std::map<double, int> laneAt;
        for (const auto& e : plan.events)
            if (e.player && !e.fill) laneAt[e.time - kDelays] = e.lane;
        for (const Row& r : normal.player) {
            auto it = laneAt.lower_bound(r.start - 0.001);
            ASSERT_TRUE(it != laneAt.end() && it->first < r.start + 0.001) << "box at " << r.start << " is no syllable";
            EXPECT_EQ(r.noteId, it->second) << "box at " << r.start;
        }

        for (const char* suffix : kSuffixes) {
            SCOPED_TRACE(suffix);
            Chart c = load(s, suffix);
            std::array<int, 4> perLane{};
            for (const Row& r : c.player) ++perLane[static_cast<size_t>(r.noteId)];
            for (int l = 0; l < 4; ++l) {
                EXPECT_GT(perLane[static_cast<size_t>(l)], 0) << "lane " << l << " unused";
                EXPECT_LE(perLane[static_cast<size_t>(l)], 0.35 * c.player.size()) << "lane " << l;
            }
        }
    }
}

TEST(AssetgenCharts, TheTutorialKeepsANewPlayerBusy) {
    auto songs = catalogue();
    auto it = std::find_if(songs.begin(), songs.end(), [](const CatalogueSong& s) { return s.id == "tutorial"; });
    ASSERT_NE(it, songs.end());
    for (const char* suffix : kSuffixes) {
        SCOPED_TRACE(suffix);
        Chart c = load(*it, suffix);
        ASSERT_GT(c.player.size(), 8u);
        // No rest over 3 s between the end of one player box and the next, once it has begun.
        double end = c.player.front().start + c.player.front().length;
        for (size_t i = 1; i < c.player.size(); ++i) {
            EXPECT_LE(c.player[i].start - end, 3.0) << "rest before " << c.player[i].start;
            end = std::max(end, c.player[i].start + c.player[i].length);
        }
        std::array<int, 4> perLane{};
        for (const Row& r : c.player) ++perLane[static_cast<size_t>(r.noteId)];
        for (int n : perLane) EXPECT_GT(n, 0);
    }
    // A long note comes only after a few short ones.
    Chart normal = load(*it, "");
    auto firstLong = std::find_if(normal.player.begin(), normal.player.end(), [](const Row& r) { return r.length > 0; });
    ASSERT_NE(firstLong, normal.player.end());
    EXPECT_GE(firstLong - normal.player.begin(), 4);
}

#include "tools/assetgen/ChartWriter.h"

#include "tools/assetgen/TextFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

double ms(double seconds) { return std::round(seconds * 10000.0) / 10000.0; }

// One box of the chart before it is written.
struct Note {
    const ChartEvent* e;
    int lane;
    double length;  // 0: a tap
};

Json row(const Note& n) {
    const ChartEvent& e = *n.e;
    int id = e.player ? n.lane : n.lane + 4;
    double t = ms(e.time - ChartWriter::kPlayDelay - ChartWriter::kDefaultDelay);
    double sizeY = std::max(n.length * ChartWriter::kBoxSpeed, ChartWriter::kBoxSize);
    Json note = {{"note_id", id}, {"start_time", t}, {"vol", 1.0}, {"length", ms(n.length)}, {"sub_size_y", 0.0}};
    return Json{{"num", 1},
                {"note_id", id},
                {"mustHitSection", e.player},
                {"length", ms(n.length)},
                {"size_y", ms(sizeY)},
                {"start_time", t},
                {"notes", Json::array({note})},
                {"extra_notes", Json::array()}};
}

// Easy keeps about this share of normal's notes: every phrase's first and last, then its
// downbeats and longest syllables.
constexpr double kEasyShare = 0.6;
// Hard asks for about this many times normal's notes: every syllable, chords at the ends of
// phrases, and the drum fills between phrases.
constexpr double kHardShare = 1.5;
constexpr double kHardLongShare = 0.27;

std::vector<const ChartEvent*> easyPick(const std::vector<const ChartEvent*>& normal) {
    std::map<int, std::vector<const ChartEvent*>> byPhrase;
    for (const ChartEvent* e : normal) byPhrase[e->phrase].push_back(e);
    std::vector<const ChartEvent*> out;
    std::array<int, 4> used{};
    int seen = 0, taken = 0;
    for (auto& [id, notes] : byPhrase) {
        int n = static_cast<int>(notes.size());
        seen += n;
        int want = std::clamp(static_cast<int>(std::lround(kEasyShare * seen)) - taken, std::min(n, 2), n);
        auto rank = [&](size_t i) {
            const ChartEvent& e = *notes[i];
            if (i == 0 || i + 1 == notes.size()) return 0;
            return (e.step % 4 == 0 ? 1 : 3) + (e.steps >= 4 ? 0 : 1);
        };
        // One at a time: the best ranked, and of those the one on the least used lane.
        std::vector<bool> chosen(notes.size(), false);
        for (int k = 0; k < want; ++k) {
            size_t best = notes.size();
            for (size_t i = 0; i < notes.size(); ++i) {
                if (chosen[i]) continue;
                if (best == notes.size() || rank(i) < rank(best) ||
                    (rank(i) == rank(best) && used[static_cast<size_t>(notes[i]->lane)] < used[static_cast<size_t>(notes[best]->lane)]))
                    best = i;
            }
            chosen[best] = true;
            ++used[static_cast<size_t>(notes[best]->lane)];
        }
        for (size_t i = 0; i < notes.size(); ++i)
            if (chosen[i]) out.push_back(notes[i]);
        taken += want;
    }
    return out;
}

bool onEighth(const ChartEvent* e) { return e->step % 2 == 0; }

}  // namespace

Json ChartWriter::build(const SongPlan& plan, Difficulty d, const std::string& songName, const std::string& singer) {
    const double step = plan.stepSeconds;
    // A hold ends at least a quarter beat before the next box in its lane, so it can be let go.
    const double holdGap = std::max(step, kHoldGap);
    auto holdLength = [&](const ChartEvent& e, bool allowed) {
        if (!allowed || e.steps < 4) return 0.0;  // held a beat or more
        double length = e.steps * step - holdGap;
        return length >= kLongNote ? length : 0.0;
    };

    std::vector<const ChartEvent*> sung, answer, fills;
    for (const ChartEvent& e : plan.events) {
        if (e.fill) fills.push_back(&e);
        else if (e.player) sung.push_back(&e);
        else if (d == Difficulty::hard || onEighth(&e)) answer.push_back(&e);
    }
    std::vector<const ChartEvent*> normal;
    for (const ChartEvent* e : sung)
        if (onEighth(e)) normal.push_back(e);

    std::vector<Note> notes;
    std::array<int, 4> used{};
    auto put = [&](const ChartEvent* e, int lane, double length) {
        notes.push_back({e, lane, length});
        if (e->player) ++used[static_cast<size_t>(lane)];
    };
    // The lane least used so far, other than `avoid`.
    auto freeLane = [&](int avoid) {
        int best = -1;
        for (int l = 0; l < 4; ++l)
            if (l != avoid && (best < 0 || used[static_cast<size_t>(l)] < used[static_cast<size_t>(best)])) best = l;
        return best;
    };

    if (d == Difficulty::easy) {
        // Easy's fewer notes may gather on a lane: each phrase may move onto the lanes least
        // used so far by any map that keeps its order (a higher note never left of a lower one),
        // preferring maps that keep its lanes apart.
        std::map<int, std::vector<const ChartEvent*>> byPhrase;
        for (const ChartEvent* e : easyPick(normal)) byPhrase[e->phrase].push_back(e);
        for (auto& [id, list] : byPhrase) {
            std::vector<int> own;
            for (const ChartEvent* e : list) own.push_back(e->lane);
            std::sort(own.begin(), own.end());
            own.erase(std::unique(own.begin(), own.end()), own.end());
            std::vector<int> map(own.size()), best = own;
            int bestScore = 1 << 30;
            std::function<void(size_t, int)> walk = [&](size_t at, int from) {
                if (at == own.size()) {
                    std::array<int, 4> after = used;
                    int score = 0;
                    for (const ChartEvent* e : list) {
                        size_t i = static_cast<size_t>(std::lower_bound(own.begin(), own.end(), e->lane) - own.begin());
                        score += after[static_cast<size_t>(map[i])]++;
                    }
                    for (size_t i = 1; i < map.size(); ++i) score += map[i] == map[i - 1] ? 50 : 0;
                    for (size_t i = 0; i < map.size(); ++i) score += std::abs(map[i] - own[i]);
                    score += 100 * *std::max_element(after.begin(), after.end());
                    if (score < bestScore) { bestScore = score; best = map; }
                    return;
                }
                for (int lane = from; lane < 4; ++lane) {
                    map[at] = lane;
                    walk(at + 1, lane);
                }
            };
            walk(0, 0);
            for (const ChartEvent* e : list) {
                size_t i = static_cast<size_t>(std::lower_bound(own.begin(), own.end(), e->lane) - own.begin());
                put(e, best[i], holdLength(*e, e->phraseEnd && e->block % 2 == 1));  // a few holds
            }
        }
    } else if (d == Difficulty::normal) {
        for (const ChartEvent* e : normal) put(e, e->lane, holdLength(*e, true));
    } else {
        int target = static_cast<int>(std::lround(kHardShare * static_cast<double>(normal.size())));
        // Chords: two lanes at a phrase's start and end. A partner is of its note's kind, so a
        // tap never falls with a hold's head; held ends get held partners, evenly spread, until
        // about this share of hard's notes are long, and the other phrases take their second
        // chord on a short note instead.
        int longs = 0, ends = 0;
        for (const ChartEvent* e : sung) {
            longs += holdLength(*e, true) > 0;
            ends += e->phraseEnd && holdLength(*e, true) > 0;
        }
        int partnerHolds = std::clamp(static_cast<int>(std::lround(kHardLongShare * target)) - longs, 0, ends);
        std::map<int, std::vector<const ChartEvent*>> byPhrase;
        for (const ChartEvent* e : sung) byPhrase[e->phrase].push_back(e);
        int endIndex = 0, held = 0;
        for (auto& [id, list] : byPhrase) {
            std::vector<const ChartEvent*> chords;
            const ChartEvent* first = list.front();
            const ChartEvent* last = list.back();
            if (holdLength(*first, true) <= 0 || first == last) chords.push_back(first);
            if (last != first) {
                bool lastHeld = holdLength(*last, true) > 0;
                bool hold = false;
                if (lastHeld) {
                    ++endIndex;
                    hold = held < partnerHolds && held * ends < partnerHolds * endIndex;
                    held += hold;
                }
                if (!lastHeld || hold) {
                    chords.push_back(last);
                } else {
                    // The latest short downbeat before the end carries the chord instead.
                    for (size_t i = list.size() - 1; i-- > 1;)
                        if (holdLength(*list[i], true) <= 0 && list[i]->step % 4 == 0) {
                            chords.push_back(list[i]);
                            break;
                        }
                }
            }
            for (const ChartEvent* e : list) {
                double length = holdLength(*e, true);
                put(e, e->lane, length);
                if (std::find(chords.begin(), chords.end(), e) != chords.end()) put(e, freeLane(e->lane), length);
            }
        }
        // Fills, one per block per pass, until hard has its share.
        std::map<int, std::vector<const ChartEvent*>> byBlock;
        for (const ChartEvent* e : fills) byBlock[e->block].push_back(e);
        int count = static_cast<int>(notes.size());
        for (size_t pass = 0; count < target; ++pass) {
            bool any = false;
            for (auto& [block, list] : byBlock) {
                if (pass >= list.size() || count >= target) continue;
                put(list[pass], freeLane(-1), 0.0);
                ++count;
                any = true;
            }
            if (!any) break;
        }
    }
    for (const ChartEvent* e : answer) put(e, e->lane, holdLength(*e, true));

    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        if (a.e->step != b.e->step) return a.e->step < b.e->step;
        return a.e->player && !b.e->player;
    });
    // Holds let go in time for the next box in their lane, whoever's it is.
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].length <= 0) continue;
        for (size_t j = i + 1; j < notes.size(); ++j) {
            if (notes[j].lane != notes[i].lane || notes[j].e->step == notes[i].e->step) continue;
            double room = notes[j].e->time - notes[i].e->time - holdGap;
            if (notes[i].length > room) notes[i].length = room >= kLongNote ? room : 0.0;
            break;
        }
    }

    Json segments = Json::array();
    int rows = 0;
    std::map<int, std::vector<const Note*>> byBlock;
    for (const Note& n : notes) byBlock[n.e->block].push_back(&n);
    for (auto& [block, list] : byBlock) {
        Json groups = Json::array();
        double end = 0;
        for (size_t i = 0; i < list.size();) {
            // Boxes on one step fall due together: one group.
            Json group = Json::array();
            int at = list[i]->e->step;
            for (; i < list.size() && list[i]->e->step == at; ++i) {
                group.push_back(row(*list[i]));
                end = std::max(end, list[i]->e->time + std::max(list[i]->length, list[i]->e->held));
            }
            rows += static_cast<int>(group.size());
            groups.push_back(std::move(group));
        }
        segments.push_back(Json{{"start_time", static_cast<int>(std::lround(list.front()->e->time * 1000))},
                                {"end_time", static_cast<int>(std::lround(end * 1000))},
                                {"speed", 1.0},
                                {"offset_time", 0},
                                {"segment_name", "block" + std::to_string(block + 1)},
                                {"notes", std::move(groups)}});
    }
    return Json{{"songName", songName},
                {"singer", singer},
                {"bpm", plan.bpm},
                {"num_note", rows},
                {"min_length", 0},
                {"max_length", static_cast<int>(std::lround(plan.totalSeconds))},
                {"speed_offset", 0.0},
                {"track_1", std::move(segments)}};
}

Json ChartWriter::shorten(const Json& chart) {
    static const std::map<std::string, std::string> shortKeys = {
        {"singer", "a1"},       {"start_time", "b1"}, {"min_length", "c1"},     {"max_length", "d1"},
        {"num_note", "e1"},     {"mustHitSection", "f1"}, {"track_1", "g1"},    {"note_id", "h1"},
        {"sub_size_y", "i1"},   {"size_y", "k1"},     {"extra_notes", "l1"},    {"length", "n1"},
        {"notes", "o1"},        {"num", "p1"}};
    if (chart.is_array()) {
        Json out = Json::array();
        for (const Json& v : chart) out.push_back(shorten(v));
        return out;
    }
    if (!chart.is_object()) return chart;
    Json out = Json::object();
    for (auto it = chart.begin(); it != chart.end(); ++it) {
        auto s = shortKeys.find(it.key());
        out[s == shortKeys.end() ? it.key() : s->second] = shorten(it.value());
    }
    return out;
}

bool ChartWriter::write(const std::string& path, const Json& chart, std::string& error) {
    return writeText(path, chart.dump(), error);
}

}  // namespace assetgen

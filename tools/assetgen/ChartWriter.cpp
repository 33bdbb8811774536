#include "tools/assetgen/ChartWriter.h"

#include "tools/assetgen/TextFile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

double ms(double seconds) { return std::round(seconds * 10000.0) / 10000.0; }

bool keep(const ChartEvent& e, Difficulty d) {
    switch (d) {
        case Difficulty::easy: return e.step % 4 == 0;
        case Difficulty::normal: return e.step % 2 == 0;
        case Difficulty::hard: return true;
    }
    return true;
}

Json row(const ChartEvent& e, int lane, double length) {
    int id = e.player ? lane : lane + 4;
    double t = ms(e.time - ChartWriter::kPlayDelay - ChartWriter::kDefaultDelay);
    double sizeY = std::max(length * ChartWriter::kBoxSpeed, ChartWriter::kBoxSize);
    Json note = {{"note_id", id}, {"start_time", t}, {"vol", 1.0}, {"length", ms(length)}, {"sub_size_y", 0.0}};
    return Json{{"num", 1},
                {"note_id", id},
                {"mustHitSection", e.player},
                {"length", ms(length)},
                {"size_y", ms(sizeY)},
                {"start_time", t},
                {"notes", Json::array({note})},
                {"extra_notes", Json::array()}};
}

}  // namespace

Json ChartWriter::build(const SongPlan& plan, Difficulty d, const std::string& songName, const std::string& singer) {
    Json segments = Json::array();
    int rows = 0;
    std::map<int, std::vector<const ChartEvent*>> byBlock;
    for (const ChartEvent& e : plan.events)
        if (keep(e, d)) byBlock[e.block].push_back(&e);
    for (auto& [block, events] : byBlock) {
        Json groups = Json::array();
        for (size_t i = 0; i < events.size();) {
            // Events on one step fall due together: one group.
            Json group = Json::array();
            int step = events[i]->step;
            for (; i < events.size() && events[i]->step == step; ++i) {
                const ChartEvent& e = *events[i];
                double length = (d == Difficulty::hard && e.held >= kLongNote) ? e.held : 0.0;
                group.push_back(row(e, e.lane, length));
                // Hard doubles the first and last note of each phrase into a two-lane chord.
                if (d == Difficulty::hard && (e.phraseStart || e.phraseEnd)) group.push_back(row(e, (e.lane + 2) % 4, length));
            }
            rows += static_cast<int>(group.size());
            groups.push_back(std::move(group));
        }
        const ChartEvent& first = *events.front();
        const ChartEvent& last = *events.back();
        segments.push_back(Json{{"start_time", static_cast<int>(std::lround(first.time * 1000))},
                                {"end_time", static_cast<int>(std::lround((last.time + last.held) * 1000))},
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

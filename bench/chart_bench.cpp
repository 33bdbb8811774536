#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "round/LevelData.h"

namespace {

// A hard chart of a three-minute song: sixteenths at 150 bpm, a chord every fourth group,
// a long note with an extra note every eighth, in segments of 64 groups.
std::string bigChart(bool shortKeys, size_t* rows = nullptr) {
    static const std::map<std::string, std::string> shortOf = {
        {"singer", "a1"}, {"start_time", "b1"}, {"min_length", "c1"}, {"max_length", "d1"},
        {"num_note", "e1"}, {"mustHitSection", "f1"}, {"track_1", "g1"}, {"note_id", "h1"},
        {"sub_size_y", "i1"}, {"size_y", "k1"}, {"extra_notes", "l1"}, {"length", "n1"},
        {"notes", "o1"}, {"num", "p1"}};
    auto k = [&](const std::string& key) {
        auto it = shortOf.find(key);
        return "\"" + (shortKeys && it != shortOf.end() ? it->second : key) + "\":";
    };
    const double step = 60.0 / 150 / 4;
    const int groups = static_cast<int>(180 / step);
    std::string segs;
    size_t count = 0;
    for (int g = 0; g < groups; ++g) {
        if (g % 64 == 0) {
            if (g) segs += "]},";
            segs += "{" + k("start_time") + std::to_string(g) + "," + "\"end_time\":" + std::to_string(g + 64) +
                    ",\"speed\":1.0,\"offset_time\":0,\"segment_name\":\"s" + std::to_string(g / 64) + "\"," +
                    k("notes") + "[";
        } else {
            segs += ",";
        }
        const double t = 1.0 + g * step;
        const bool chord = g % 4 == 0;
        const bool held = g % 8 == 4;
        segs += "[";
        for (int r = 0; r < (chord ? 2 : 1); ++r) {
            const int id = (g + r * 3) % 8;
            const std::string ts = std::to_string(t);
            const std::string len = held ? "0.45" : "0";
            if (r) segs += ",";
            segs += "{" + k("num") + "1," + k("note_id") + std::to_string(id) + "," + k("mustHitSection") +
                    (id < 4 ? "true" : "false") + "," + k("length") + len + "," + k("size_y") + "1.6," +
                    k("start_time") + ts + "," + k("notes") + "[{" + k("note_id") + std::to_string(id) + "," +
                    k("start_time") + ts + ",\"vol\":1," + k("length") + len + "," + k("sub_size_y") + "0}]," +
                    k("extra_notes") + "[";
            if (held)
                segs += "{" + k("note_id") + std::to_string(id) + "," + k("start_time") + std::to_string(t + 0.2) +
                        ",\"vol\":1," + k("length") + "0," + k("sub_size_y") + "3.2,\"offset_time\":200}";
            segs += "]}";
            ++count;
        }
        segs += "]";
    }
    segs += "]}";
    if (rows) *rows = count;
    return "{\"songName\":\"Bài dài\"," + k("singer") + "\"Ca sĩ\",\"bpm\":150," + k("min_length") + "0," +
           k("max_length") + "0," + k("num_note") + std::to_string(count) + ",\"speed_offset\":0.5," + k("track_1") +
           "[" + segs + "]}";
}

void loadChart(benchmark::State& state, bool shortKeys) {
    engine::Log::setEchoToStderr(false);
    size_t rows = 0;
    const std::string text = bigChart(shortKeys, &rows);
    for (auto _ : state) {
        LevelData d;
        if (!d.loadFromText(text, "bench")) state.SkipWithError("chart did not load");
        benchmark::DoNotOptimize(d.segments.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadLongKeys(benchmark::State& state) { loadChart(state, false); }
void BM_LoadShortKeys(benchmark::State& state) { loadChart(state, true); }

// The round's walk: one group per call, marking each group's head note, then the reset.
void BM_WalkChart(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    LevelData d;
    d.loadFromText(bigChart(false), "bench");
    for (auto _ : state) {
        size_t handed = 0;
        for (auto& seg : d.segments)
            for (auto& group : seg.notes) {
                NoteInfo& head = group.front().notes.front();
                if (head.spawned) continue;
                head.spawned = true;
                handed += group.size();
            }
        for (auto& seg : d.segments)
            for (auto& group : seg.notes)
                for (auto& row : group)
                    for (auto& n : row.notes) n.ResetFlags();
        benchmark::DoNotOptimize(handed);
    }
}

BENCHMARK(BM_LoadLongKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkChart)->Unit(benchmark::kMicrosecond);

}  // namespace

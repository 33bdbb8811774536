/*
 * Times how fast LevelData turns chart text into segments, and how fast a round's walk over the
 * loaded groups goes. The text comes from a synthetic chart built in memory, from the built-in
 * chart with the most rows rewritten with long and with short keys, and from every readable file
 * in the level folder. Texts are built or read before the timed loops and the disk ones are kept
 * in statics, so file access stays out of the figures. The benchmarks for single files are
 * registered while the program starts, the others by macro.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "round/chart/LevelData.h"

namespace {

// A hard chart of a three-minute song: sixteenths at 150 bpm, a chord every fourth group,
// a long note with an extra note every eighth, in segments of 64 groups.
const std::map<std::string, std::string> shortOf = {
    {"singer", "a1"}, {"start_time", "b1"}, {"min_length", "c1"}, {"max_length", "d1"},
    {"num_note", "e1"}, {"mustHitSection", "f1"}, {"track_1", "g1"}, {"note_id", "h1"},
    {"sub_size_y", "i1"}, {"size_y", "k1"}, {"extra_notes", "l1"}, {"length", "n1"},
    {"notes", "o1"}, {"num", "p1"}};

// Builds the chart as JSON text by hand. The result is 1800 groups in 29 segments, the last
// holding 8 groups, and 2250 rows, because 450 of the groups are chords of two. `rows`, when
// given, receives that row count.
std::string bigChart(bool shortKeys, size_t* rows = nullptr) {
    // Gives the key quoted and with its colon. A key with no entry in shortOf, such as vol, is
    // written the same in both forms.
    auto k = [&](const std::string& key) {
        auto it = shortOf.find(key);
        return "\"" + (shortKeys && it != shortOf.end() ? it->second : key) + "\":";
    };
    // A sixteenth at 150 bpm lasts 0.1 s, which puts 1800 groups into 180 s.
    const double step = 60.0 / 150 / 4;
    const int groups = static_cast<int>(180 / step);
    std::string segs;
    size_t count = 0;
    for (int g = 0; g < groups; ++g) {
        // Group 0, 64, 128 and so on opens a new segment, first closing the one before it; the
        // last segment is closed after the loop. The segment's start_time and end_time are group
        // numbers here, while the rows carry seconds.
        if (g % 64 == 0) {
            if (g) segs += "]},";
            segs += "{" + k("start_time") + std::to_string(g) + "," + "\"end_time\":" + std::to_string(g + 64) +
                    ",\"speed\":1.0,\"offset_time\":0,\"segment_name\":\"s" + std::to_string(g / 64) + "\"," +
                    k("notes") + "[";
        } else {
            // Only a group that follows another in the same segment needs the comma; the first one
            // comes right after the opening bracket.
            segs += ",";
        }
        const double t = 1.0 + g * step;
        const bool chord = g % 4 == 0;
        // Each g with g % 8 == 4 is also a multiple of 4, so a held group is a chord too and both
        // its rows are long.
        const bool held = g % 8 == 4;
        segs += "[";
        for (int r = 0; r < (chord ? 2 : 1); ++r) {
            // The offset of 3 keeps the two notes of a chord apart: group 4 gets ids 4 and 7,
            // group 8 gets 0 and 3. Both notes of a chord so fall on the same side of the id < 4
            // test below.
            const int id = (g + r * 3) % 8;
            const std::string ts = std::to_string(t);
            const std::string len = held ? "0.45" : "0";
            if (r) segs += ",";
            segs += "{" + k("num") + "1," + k("note_id") + std::to_string(id) + "," + k("mustHitSection") +
                    (id < 4 ? "true" : "false") + "," + k("length") + len + "," + k("size_y") + "1.6," +
                    k("start_time") + ts + "," + k("notes") + "[{" + k("note_id") + std::to_string(id) + "," +
                    k("start_time") + ts + ",\"vol\":1," + k("length") + len + "," + k("sub_size_y") + "0}]," +
                    k("extra_notes") + "[";
            // The extra note starts 0.2 s after the head, inside the 0.45 s hold.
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
    // The header is put together last because num_note needs the final row count.
    return "{\"songName\":\"Bài dài\"," + k("singer") + "\"Ca sĩ\",\"bpm\":150," + k("min_length") + "0," +
           k("max_length") + "0," + k("num_note") + std::to_string(count) + ",\"speed_offset\":0.5," + k("track_1") +
           "[" + segs + "]}";
}

void loadChart(benchmark::State& state, bool shortKeys) {
    engine::Log::setEchoToStderr(false);
    size_t rows = 0;
    const std::string text = bigChart(shortKeys, &rows);
    for (auto _ : state) {
        // A new LevelData each time, so no iteration loads over the data of the one before;
        // building and destroying it is part of the measured time.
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

// Every key written long, or every key that has one written short.
engine::Json rekeyed(const engine::Json& v, bool shortKeys) {
    if (v.is_array()) {
        engine::Json out = engine::Json::array();
        for (const auto& e : v) out.push_back(rekeyed(e, shortKeys));
        return out;
    }
    if (!v.is_object()) return v;
    engine::Json out = engine::Json::object();
    for (const auto& [key, value] : v.items()) {
        // Expanding first lets the input use either spelling: a start_time key ends as b1 with
        // short keys and stays start_time with long ones, at every depth.
        std::string k(LevelData::expandKey(key));
        if (shortKeys)
            if (auto it = shortOf.find(k); it != shortOf.end()) k = it->second;
        out[k] = rekeyed(value, shortKeys);
    }
    return out;
}

std::filesystem::path levelDir() {
    // A variable that is set but empty still counts as set, and then the folder is Level under the
    // working directory.
    const char* env = std::getenv("BALLAD_ASSETS");
    return std::filesystem::path(env ? env : BALLAD_BUILD_DIR "/assets") / "Level";
}

// The generated built-in chart with the most rows (BALLAD_ASSETS overrides the build's assets).
const std::string* hardestBuiltIn(bool shortKeys, size_t* rows, std::string* name) {
    // The scan loads every chart to count its rows, so it runs once, on the first call, ahead of
    // that caller's timed loop. The returned pointers lead into this static and stay valid until
    // the program ends.
    static struct Found {
        std::string name, longText, shortText;
        size_t rows = 0;
    } found = [] {
        Found f;
        // With the error code a missing folder gives an empty walk instead of an exception.
        std::error_code ec;
        std::string best;
        for (const auto& entry : std::filesystem::directory_iterator(levelDir(), ec)) {
            auto text = engine::files::readText(entry.path().string(), LevelData::kMaxChartBytes);
            LevelData d;
            // Charts that cannot be read or loaded are passed over, and a tie keeps the chart met
            // first. One with no rows cannot win, since f.rows starts at 0.
            if (!text || !d.loadFromText(*text, "bench") || d.rowCount() <= f.rows) continue;
            f.rows = d.rowCount();
            f.name = entry.path().filename().string();
            best = std::move(*text);
        }
        if (auto j = engine::json::parse(best)) {
            // Both texts go through the same writer, so they differ in their keys and not in
            // spacing or layout.
            f.longText = engine::json::dump(rekeyed(*j, false));
            f.shortText = engine::json::dump(rekeyed(*j, true));
        }
        return f;
    }();
    *rows = found.rows;
    *name = found.name;
    if (found.longText.empty()) return nullptr;
    return shortKeys ? &found.shortText : &found.longText;
}

void loadBuiltIn(benchmark::State& state, bool shortKeys) {
    engine::Log::setEchoToStderr(false);
    size_t rows = 0;
    std::string name;
    const std::string* text = hardestBuiltIn(shortKeys, &rows, &name);
    if (!text) {
        state.SkipWithError("no generated charts in assets/Level (build assets_generated, or set BALLAD_ASSETS)");
        return;
    }
    for (auto _ : state) {
        LevelData d;
        if (!d.loadFromText(*text, name)) state.SkipWithError("chart did not load");
        benchmark::DoNotOptimize(d.segments.data());
    }
    state.SetLabel(name);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["KiB"] = static_cast<double>(text->size()) / 1024;
}

void BM_LoadBuiltInHardestLongKeys(benchmark::State& state) { loadBuiltIn(state, false); }
void BM_LoadBuiltInHardestShortKeys(benchmark::State& state) { loadBuiltIn(state, true); }

// The round's walk: one group per call, marking each group's head note, then the reset.
void BM_WalkChart(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    LevelData d;
    d.loadFromText(bigChart(false), "bench");
    for (auto _ : state) {
        size_t handed = 0;
        for (auto& seg : d.segments)
            for (auto& group : seg.notes) {
                // Relies on each group having a row and each first row a note, as bigChart writes
                // them.
                NoteInfo& head = group.front().notes.front();
                if (head.spawned) continue;
                head.spawned = true;
                handed += group.size();
            }
        // Part of the timed work. If the heads stayed marked, every later iteration would only
        // take the `continue` above.
        for (auto& seg : d.segments)
            for (auto& group : seg.notes)
                for (auto& row : group)
                    for (auto& n : row.notes) n.ResetFlags();
        benchmark::DoNotOptimize(handed);
    }
}

// Every packaged chart as shipped, one benchmark each, and all of them in one go: the text in
// memory to the chart data a round plays.
struct Packaged {
    std::string name, text;
};

const std::vector<Packaged>& packagedCharts() {
    static const std::vector<Packaged> all = [] {
        std::vector<Packaged> v;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(levelDir(), ec))
            if (auto text = engine::files::readText(entry.path().string(), LevelData::kMaxChartBytes))
                v.push_back({entry.path().filename().string(), std::move(*text)});
        // Directory order is unspecified; sorting keeps the benchmarks in the same order from run
        // to run.
        std::sort(v.begin(), v.end(), [](const Packaged& a, const Packaged& b) { return a.name < b.name; });
        return v;
    }();
    return all;
}

void loadPackaged(benchmark::State& state, const Packaged* chart) {
    engine::Log::setEchoToStderr(false);
    for (auto _ : state) {
        LevelData d;
        if (!d.loadFromText(chart->text, chart->name)) state.SkipWithError("chart did not load");
        benchmark::DoNotOptimize(d.segments.data());
    }
    // Loaded once more outside the timed loop, just to read the row count.
    LevelData d;
    d.loadFromText(chart->text, chart->name);
    state.counters["rows"] = static_cast<double>(d.rowCount());
    state.counters["KiB"] = static_cast<double>(chart->text.size()) / 1024;
}

void BM_LoadEveryPackagedChart(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    const auto& charts = packagedCharts();
    if (charts.empty()) {
        state.SkipWithError("no generated charts in assets/Level (build assets_generated, or set BALLAD_ASSETS)");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state)
        for (const auto& c : charts) {
            LevelData d;
            if (!d.loadFromText(c.text, c.name)) state.SkipWithError("chart did not load");
            benchmark::DoNotOptimize(d.segments.data());
            // Summed over all iterations, since SetBytesProcessed expects the total for the run
            // and not the size of one pass.
            bytes += c.text.size();
        }
    state.counters["charts"] = static_cast<double>(charts.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Exists for its initialiser, which registers one benchmark per file before main starts. The
// charts are therefore read at startup even when a filter selects other benchmarks. Passing &c is
// sound because packagedCharts() returns a static vector that does not change afterwards.
const bool packagedRegistered = [] {
    for (const auto& c : packagedCharts())
        benchmark::RegisterBenchmark(("BM_LoadPackaged/" + c.name).c_str(), loadPackaged, &c)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

BENCHMARK(BM_LoadLongKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBuiltInHardestLongKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadBuiltInHardestShortKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEveryPackagedChart)->Unit(benchmark::kMillisecond);

}  // namespace

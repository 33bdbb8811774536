/*
 * Measures work on the generated assets: walking the largest hard chart frame by frame through
 * MusicController, and decoding both tracks of the largest song. The same two tracks are also
 * given to the mpg123 command line tool, so its CPU time can be set beside that of AudioLoader.
 * Inputs are picked by file size, and a benchmark whose files are absent is skipped with a
 * message.
 */
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioLoader.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "round/chart/MusicController.h"

namespace fs = std::filesystem;

namespace {

const std::string kAssets = BALLAD_BUILD_DIR "/assets";

// The built-in file of the folder that is largest (the longest song, the hardest chart).
std::string largest(const std::string& folder, const std::string& suffix) {
    // Returns the name without its suffix, so a caller can attach another: x_Inst.mp3 gives x,
    // which also leads to x_Voices.mp3. The result is empty when the folder is missing or nothing
    // matches.
    std::string best;
    uintmax_t size = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kAssets + "/" + folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(suffix)) continue;
        if (entry.file_size() > size) {
            size = entry.file_size();
            best = name.substr(0, name.size() - suffix.size());
        }
    }
    return best;
}

struct BenchApp {
    engine::App app;
    BenchApp() {
        engine::ServicesConfig c;
        c.dataDir = (fs::temp_directory_path() / "ballad-music-bench").string();
        c.assetsDir = kAssets;
        c.memoryPrefs = true;
        c.fakeAnalytics = true;
        c.logToFile = false;
        engine::installServices(app, c);
    }
};

// The round asks once per frame; the walk goes frame by frame to the chart's end.
void BM_CursorWalkHardestChart(benchmark::State& state) {
    const std::string chart = largest("Level", "-hard.json");
    if (chart.empty()) {
        state.SkipWithError("no generated charts; build assets_generated");
        return;
    }
    BenchApp bench;
    auto* music = engine::GameObject::create("music")->addComponent<MusicController>();
    music->levelData = LevelData("bench", chart + "-hard");
    if (!music->levelData.loaded) {
        state.SkipWithError("chart did not load");
        return;
    }
    int64_t groups = 0;
    for (auto _ : state) {
        // Puts the cursor back to the start; otherwise the second iteration would find it past the
        // last segment and walk nothing.
        music->resetData();
        int64_t frame = 0;
        while (music->currentSegmentIndex < static_cast<int>(music->levelData.segments.size())) {
            // The time is worked out from the frame number, so frame 90 is 1.5 s and rounding does
            // not add up along the song. The loop ends only because these calls move
            // currentSegmentIndex on.
            if (music->getNextNotesByData(static_cast<float>(double(frame) / 60.0))) ++groups;
            ++frame;
        }
        benchmark::DoNotOptimize(frame);
    }
    // `groups` runs on over all iterations, which makes the reported rate groups per second.
    state.SetItemsProcessed(groups);
    state.SetLabel(chart + "-hard, " + std::to_string(music->levelData.rowCount()) + " rows");
}
BENCHMARK(BM_CursorWalkHardestChart)->Unit(benchmark::kMicrosecond);

void BM_DecodeLongestSongTracks(benchmark::State& state) {
    const std::string base = largest("MusicData", "_Inst.mp3");
    if (base.empty()) {
        state.SkipWithError("no generated songs; build assets_generated");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        for (const char* track : {"_Inst", "_Voices"}) {
            auto result = engine::AudioLoader::decode(kAssets + "/MusicData/" + base + track + ".mp3", {});
            if (!result.clip) {
                state.SkipWithError(result.error.c_str());
                return;
            }
            // Overwritten by each track, so the label shows the length of the _Voices one.
            seconds = result.clip->length();
            benchmark::DoNotOptimize(result.clip->data());
        }
    }
    state.SetLabel(base + ", " + std::to_string(seconds) + " s per track");
}
// Wall time, with the CPU of every decoding thread (the pieces run side by side).
BENCHMARK(BM_DecodeLongestSongTracks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

double childCpuSeconds() {
    rusage u{};
    // RUSAGE_CHILDREN covers only children that have ended and been waited for. std::system waits
    // for its shell, so a reading taken after it includes the tool's whole run.
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The mpg123 tool decoding the same two files, without output (-t) or writing the samples to
// /dev/null (-s): the yardstick for the CPU above.
void mpg123Tool(benchmark::State& state, const char* how) {
    const std::string base = largest("MusicData", "_Inst.mp3");
    if (base.empty() || std::system("command -v mpg123 >/dev/null 2>&1") != 0) {
        state.SkipWithError("needs the generated songs and the mpg123 tool");
        return;
    }
    // Single quotes keep a path with spaces as one argument in the shell.
    const std::string files = "'" + kAssets + "/MusicData/" + base + "_Inst.mp3' '" + kAssets + "/MusicData/" + base +
                              "_Voices.mp3'";
    double cpu = 0;
    for (auto _ : state) {
        const double before = childCpuSeconds();
        if (std::system(("mpg123 -q " + std::string(how) + " " + files).c_str()) != 0)
            state.SkipWithError("mpg123 failed");
        cpu += childCpuSeconds() - before;
    }
    // The mean per iteration in milliseconds: 0.9 s of CPU over 3 iterations shows as 300.
    state.counters["tool_cpu_ms"] = benchmark::Counter(1000.0 * cpu / double(state.iterations()));
}
void BM_Mpg123ToolSameTracks(benchmark::State& state) { mpg123Tool(state, "-t"); }
// The redirection lands before the file names in the command, which the shell accepts at any
// position.
void BM_Mpg123ToolSameTracksToDevNull(benchmark::State& state) { mpg123Tool(state, "-s >/dev/null"); }
// Real time, because the decoding happens in another process and this one's own CPU time would
// show almost nothing.
BENCHMARK(BM_Mpg123ToolSameTracks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mpg123ToolSameTracksToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include <benchmark/benchmark.h>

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
        music->resetData();
        int64_t frame = 0;
        while (music->currentSegmentIndex < static_cast<int>(music->levelData.segments.size())) {
            if (music->getNextNotesByData(static_cast<float>(double(frame) / 60.0))) ++groups;
            ++frame;
        }
        benchmark::DoNotOptimize(frame);
    }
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
            seconds = result.clip->length();
            benchmark::DoNotOptimize(result.clip->data());
        }
    }
    state.SetLabel(base + ", " + std::to_string(seconds) + " s per track");
}
BENCHMARK(BM_DecodeLongestSongTracks)->Unit(benchmark::kMillisecond);

}  // namespace

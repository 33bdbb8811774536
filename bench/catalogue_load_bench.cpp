#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "state/catalogue/SongData.h"

namespace {

// The whole load as a scene start pays it: read the packaged file, parse, fold the names.
void BM_LoadPackagedCatalogue(benchmark::State& state) {
    engine::App app;
    app.setService(std::make_shared<engine::Resources>(BALLAD_SOURCE_DIR "/assets"));
    size_t songs = 0;
    for (auto _ : state) {
        SongData data = SongData::load();
        songs = data.listSong.size();
        benchmark::DoNotOptimize(data.listSong.data());
    }
    state.counters["songs"] = static_cast<double>(songs);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(songs));
}
BENCHMARK(BM_LoadPackagedCatalogue);

// Parsing alone, on a catalogue of `range(0)` songs (the backend can add many online songs).
void BM_ParseCatalogue(benchmark::State& state) {
    std::string text = "{\"listSong\":[";
    for (int i = 0; i < state.range(0); ++i) {
        if (i) text += ",";
        text += "{\"songName\":\"Đêm Rằm Tháng Tám " + std::to_string(i) + "\",\"singer\":\"Ban Nhạc Đường Phố\","
                "\"id\":\"song-" + std::to_string(i) + "\",\"speedMultiple\":1.1,\"week\":" +
                std::to_string(i / 3) + "}";
    }
    text += "]}";
    for (auto _ : state) {
        SongData data;
        data.loadFromJson(text);
        // A reader that gave up would be measured as fast; count what it kept.
        if (data.listSong.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the catalogue did not load whole");
            break;
        }
        benchmark::DoNotOptimize(data.listSong.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseCatalogue)->Arg(23)->Arg(500)->Arg(10000);

}  // namespace

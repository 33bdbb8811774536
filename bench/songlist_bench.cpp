#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/io/Json.h"
#include "engine/services/Services.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollRect.h"
#include "menus/songlist/ListSongController.h"
#include "scenes/Scenes.h"
#include "state/GameStatic.h"
#include "state/catalogue/SongData.h"
#include "state/config/GameConfig.h"

#include "bench/AllocationCount.h"
#include "bench/BenchServices.h"

namespace {

constexpr int kBigCatalogue = 10000;

// The game headless on a scratch folder, "LevelSelect" over a catalogue of `songs` songs (the
// shipped ones repeated under new ids and names; every third one unlocked).
struct Run {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::shared_ptr<SongData> catalogue;
    std::string dir;

    explicit Run(int songs) : dir("/tmp/ballad-songlist-bench") {
        std::filesystem::remove_all(dir);
        GameConfig::restoreInitialValues();
        app = std::make_unique<engine::App>(engine::AppConfig{.headless = true});
        engine::installServices(*app, benchServices(dir));
        installGame(*app);
        registerScenes(*app);
        backend = std::make_unique<engine::HeadlessBackend>(*app);
        engine::Log::setMinStderrLevel(engine::LogLevel::Error);
        catalogue = sharedCatalogue();  // held, so every scene of the run shares this one
        if (songs > static_cast<int>(catalogue->listSong.size())) {
            // Through the catalogue's own reader, as a catalogue file of that size would load.
            const std::vector<Song> shipped = catalogue->listSong;
            engine::Json list = engine::Json::array();
            for (int i = 0; i < songs; ++i) {
                const Song& s = shipped[static_cast<size_t>(i) % shipped.size()];
                list.push_back({{"songName", s.songName + " " + std::to_string(i)}, {"singer", s.singer},
                                {"id", s.id + "-" + std::to_string(i)}, {"fileId", s.fileId},
                                {"speedMultipleEasy", s.speedMultipleEasy}, {"speedMultiple", s.speedMultiple},
                                {"speedMultipleHard", s.speedMultipleHard}, {"hasVocal", s.hasVocal},
                                {"week", s.week}, {"unlock", s.unlock}});
            }
            if (!catalogue->loadFromJson(engine::json::dump(engine::Json{{"listSong", list}}), "bench catalogue") ||
                catalogue->listSong.size() != static_cast<size_t>(songs))
                throw std::runtime_error("the bench catalogue did not load whole");
        }
    }
    ~Run() {
        backend.reset();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void open(const char* scene, int frames) {
        app->scenes().load(scene);
        for (int i = 0; i < frames; ++i) backend->step();
    }
    void unlockEveryThird() {
        for (size_t i = 0; i < catalogue->listSong.size(); i += 3) GameStatic::ins->setSongStatus(catalogue->listSong[i].id, 1);
    }
};

// One frame of scrolling through 10,000 songs, rows coming into view and leaving it. `range`
// rows are walked back and forth, so after the first pass every row shown is recycled.
void BM_SongListScrollFrame(benchmark::State& state) {
    Run run(kBigCatalogue);
    run.open("LevelSelect", 2);
    run.unlockEveryThird();
    run.open("LevelSelect", 90);
    ListSongController* list = ListSongController::current();
    engine::ui::RecyclingList* rows = list->scroller.get();
    engine::RectTransform* content = rows->scrollRect->content.get();
    const float span = rows->rowOffset(static_cast<int>(state.range(0)));
    const float step = 37;  // about a finger's flick per frame
    float offset = 0, dir = 1;
    long frames = 0, allocs = 0;
    auto frame = [&] {
        offset += dir * step;
        if (offset > span || offset < 0) {
            dir = -dir;
            offset += 2 * dir * step;
        }
        content->setAnchoredPosition({0, offset});
        run.backend->step();
    };
    for (int i = 0; i < 2 * static_cast<int>(span / step) + 2; ++i) frame();  // the first pass
    for (auto _ : state) {
        const long a = gAllocations.load();
        frame();
        allocs += gAllocations.load() - a;
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(frames ? double(allocs) / double(frames) : 0);
    state.counters["rows_made"] = benchmark::Counter(rows->rowsCreated());
}
BENCHMARK(BM_SongListScrollFrame)->Arg(40)->Arg(9999)->Unit(benchmark::kMicrosecond);

// A frame of the song list left alone (its unlock buttons breathing): the behaviours and the UI
// walk that picks what to draw, as the window runs them each frame before any pixel is drawn.
void BM_SongListIdleFrame(benchmark::State& state) {
    Run run(0);
    run.open("LevelSelect", 90);
    std::vector<engine::ui::DrawItem> items;
    for (auto _ : state) {
        run.backend->step();
        engine::ui::FrameRenderer::collect(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_SongListIdleFrame)->Unit(benchmark::kMicrosecond);

// One keystroke in the search box over 10,000 songs, then the search: a text that extends the
// last one (the last result is searched) and a new text (the whole catalogue).
void BM_SongSearchKeystroke(benchmark::State& state) {
    const bool narrowing = state.range(0) == 1;
    Run run(kBigCatalogue);
    run.open("LevelSelect", 2);
    ListSongController* list = ListSongController::current();
    engine::ui::InputField* box = list->searchInputField.get();
    list->searchInputField->setTextWithoutNotify("b");
    list->searchSong();  // the folded keys of the catalogue are made on the first search
    size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->lastSearchText.clear();
        box->setTextWithoutNotify("b");
        if (narrowing) list->searchSong();
        box->setTextWithoutNotify(narrowing ? "ba" : "đường");
        state.ResumeTiming();
        list->searchSong();
        found = list->listSongs.size();
    }
    state.counters["results"] = benchmark::Counter(double(found));
}
BENCHMARK(BM_SongSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the mode screen into the song list: the scene's build and its first frame. Cold: a
// fresh run whose list pictures are not decoded yet (the first visit); warm: every later visit.
void BM_EnterLevelSelect(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    std::unique_ptr<Run> run = std::make_unique<Run>(0);
    run->open("LevelSelect", 3);
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            run.reset();  // its picture cache goes with its App
            run = std::make_unique<Run>(0);
        }
        run->open("ModeSelect", 3);
        state.ResumeTiming();
        run->app->scenes().load("LevelSelect");
        run->backend->step();
    }
}
BENCHMARK(BM_EnterLevelSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

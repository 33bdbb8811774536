/*
 * Runs whole rounds of the game without a window and measures them at two scales: single frames on
 * a crowded screen, and one hard song from start-up to the bot's report. Both build a Run, call
 * startRound, then step frames until the GameController reports that its music has started.
 * Allocations are the difference in gAllocations across a step, and gSampling is raised just
 * around that step so that printSites covers the same frames. The game keeps some state in
 * statics, so Run resets it on the way in and out.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "round/BoxBase.h"
#include "round/GameController.h"
#include "round/chart/ChartRow.h"
#include "scenes/Scenes.h"
#include "scenes/round/GameScene.h"
#include "state/config/GameConfig.h"

#include "bench/AllocationCount.h"
#include "bench/BenchServices.h"

namespace {

constexpr const char* kHardSong = "gio-som_pho-dem-mua";

// One run of the game without a window: services on a scratch folder, the game's scenes, the
// headless clock. Audio decodes on a worker, so each frame waits for it as a test does.
struct Run {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::string dir;

    // The folder is emptied and GameConfig's statics restored before the app exists, so nothing
    // from an earlier run shapes this one. The services go in before the game and its scenes, and
    // the backend is built last, on the finished app.
    explicit Run(const std::string& folder) : dir(folder) {
        std::filesystem::remove_all(dir);
        GameConfig::restoreInitialValues();
        app = std::make_unique<engine::App>(engine::AppConfig{.headless = true});
        engine::installServices(*app, benchServices(dir));
        engine::installAudio(*app, {});
        installGame(*app);
        registerScenes(*app);
        registerGameScene(*app);
        backend = std::make_unique<engine::HeadlessBackend>(*app);
    }
    // Tears down in reverse: the backend before the app it was built on, and the folder once both
    // are gone. notDie is static and would otherwise carry over into the next Run.
    ~Run() {
        backend.reset();
        app.reset();
        GameController::notDie = false;
        std::filesystem::remove_all(dir);
    }
    // Spins until the audio loader has nothing pending, then runs one frame. With no current
    // loader it goes straight to the frame.
    void step() {
        if (auto* loader = engine::AudioLoader::current())
            while (loader->pending() > 0) std::this_thread::yield();
        backend->step();
    }
    // Returns false, with the error text dropped, when the song cannot be prepared. True means the
    // scene load was requested, not that the round is playing, so callers step on until it is.
    bool startRound(const std::string& song, DifficultMode mode) {
        std::string error;
        if (!prepareSongRound(song, mode, error)) return false;
        app->scenes().load("Game");
        return true;
    }
};

// The round's frame with a crowded screen: ~200 boxes between the spawn height and the tap
// line, four fingers held on the lanes. Boxes that pass are topped up outside the timing.
void BM_RoundFrame200Boxes4Touches(benchmark::State& state) {
    Run run("/tmp/ballad-round-bench-frame");
    if (!run.startRound(kHardSong, DifficultMode::hard)) {
        state.SkipWithError("song not in the catalogue");
        return;
    }
    GameController::notDie = true;
    GameController* gc = nullptr;
    // Gives the round up to 1800 steps, 30 seconds at 60 frames a second, to start its music. The
    // controller is fetched again after each step, since it may not exist until the scene is up.
    for (int f = 0; f < 60 * 30; ++f) {
        run.step();
        gc = GameController::THIS.get();
        if (gc && gc->isPlaying() && gc->musicStarted()) break;
    }
    if (!gc || !gc->musicStarted()) {
        state.SkipWithError("the round never started its music");
        return;
    }
    const float line = gc->tapLineY();
    const float top = gc->defaulBoxPos[0] ? gc->defaulBoxPos[0]->position().y : line + 10;
    const float delays = GameConfig::delayTimePlayMusic + GameConfig::delayTimeDefault;
    int seq = 0;
    // Spawns just the shortfall to 200. seq runs on across calls, so lanes and heights keep
    // rotating; 37 shares no factor with 200, so 200 boxes in a row take 200 different heights.
    auto topUp = [&] {
        const size_t have = gc->boxesInUse().size();
        for (size_t i = have; i < 200; ++i, ++seq) {
            ChartRow row;
            row.note_id = 4 + (seq & 3);
            row.mustHitSection = true;
            row.num = 1;
            row.notes.resize(1);
            // Spread from just above the line up to the spawn height.
            const float y = line + 1.f + (top - line - 1.f) * static_cast<float>((seq * 37) % 200) / 200.f;
            // Backdates the box by the way it has already come. With top at 10, y at 4 and a
            // boxSpeed of 3, (4 - 10) / 3 = -2, so it starts 2 seconds earlier than a box at the
            // spawn height.
            row.start_time = gc->generateTime - delays + (y - top) / gc->boxSpeed;
            row.notes.front().startTime = row.start_time;
            gc->spawnBox(row, 0, GameConfig::defaultBoxSize, true, true);
        }
    };
    // Four fingers down on the tap line, one per lane, held from now on.
    engine::TestInput& input = run.backend->input();
    engine::Camera* cam = gc->mainCamera.get();
    for (int lane = 0; lane < 4; ++lane) {
        // Touches are given in screen coordinates, so the lane's point on the tap line goes
        // through the camera; without one, the world x and y are used as they are.
        const engine::Vector3 w{gc->defaulBoxPos[static_cast<size_t>(lane)]->position().x, line, 0};
        const engine::Vector2 s = cam ? cam->worldToScreenPoint(w) : engine::Vector2{w.x, w.y};
        input.touch(50 + lane, engine::TouchPhase::Began, s.x, s.y);
    }
    // One untimed frame takes in the first boxes and the new touches, so the first timed frame is
    // like the rest.
    topUp();
    run.step();
    long frames = 0, boxesSeen = 0;
    long frameAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
        // Read after topUp(), so the boxes spawned there count neither in the time nor in the
        // allocations.
        const long a = gAllocations.load();
        gSampling = sitesWanted();
        // Calls the backend directly, not run.step(), to keep the wait for the audio loader out of
        // the measured frame.
        run.backend->step();
        gSampling = false;
        frameAllocs += gAllocations.load() - a;
        ++frames;
        boxesSeen += static_cast<long>(gc->boxesInUse().size());
        if (!gc->isPlaying()) {
            state.SkipWithError("the round left PLAYING");
            break;
        }
    }
    printSites("round frame");
    // boxesSeen is read after the step, so boxes that left during the frame pull the mean below
    // 200.
    state.counters["boxes/frame"] = benchmark::Counter(frames ? double(boxesSeen) / double(frames) : 0);
    state.counters["allocs/frame"] =
        benchmark::Counter(frames ? double(frameAllocs) / double(frames) : 0);
}
// Fewer frames than the song lasts, so the song never ends under the timing.
BENCHMARK(BM_RoundFrame200Boxes4Touches)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A whole hard song played by the bot, the build of the services and the scene included.
void BM_WholeHardSongAutoplay(benchmark::State& state) {
    double virtualSeconds = 0, wallSeconds = 0, loadSeconds = 0, allocsPerFrame = 0;
    long misses = 0, boxes = 0;
    for (auto _ : state) {
        // Taken before Run is built, so load and wall times include the services and the scene.
        const auto t0 = std::chrono::steady_clock::now();
        Run run("/tmp/ballad-round-bench-song");
        auto* go = engine::GameObject::create("PlayTools");
        // The bot is made before the "Game" scene loads, so its object has to survive that load to
        // play the round.
        engine::dontDestroyOnLoad(go);
        Autoplay* bot = go->addComponent<Autoplay>();
        if (!run.startRound(kHardSong, DifficultMode::hard)) {
            state.SkipWithError("song not in the catalogue");
            return;
        }
        long frames = 0, playingFrames = 0, playingAllocs = 0;
        // Ends at the bot's first report, or after 36,000 frames, ten minutes at 60 a second, so a
        // round that never finishes cannot hang the benchmark.
        while (bot->reports().empty() && frames < 60L * 600) {
            GameController* gc = GameController::THIS.get();
            const bool playing = gc && gc->isPlaying() && gc->musicStarted();
            const long a = gAllocations.load();
            gSampling = playing && sitesWanted();
            run.step();
            gSampling = false;
            ++frames;
            // True once per run, on the first playing frame, because playingFrames is raised only
            // further down.
            if (playing && !playingFrames)
                loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (playing) {
                ++playingFrames;
                playingAllocs += gAllocations.load() - a;
            }
        }
        printSites("whole song, playing frames");
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Game time is frames times the fixed step: 6,000 frames of 1/60 s are 100 s, and if they
        // took 2 s of wall time, x_real_time is 50.
        virtualSeconds += double(frames) * run.app->config().fixedStep;
        allocsPerFrame = playingFrames ? double(playingAllocs) / double(playingFrames) : 0;
        if (!bot->reports().empty()) {
            misses = bot->reports()[0].misses;
            boxes = bot->reports()[0].boxes;
        }
    }
    state.counters["x_real_time"] = benchmark::Counter(wallSeconds > 0 ? virtualSeconds / wallSeconds : 0);
    state.counters["allocs/frame"] = benchmark::Counter(allocsPerFrame);
    // Wall time until the music started: services, scene, chart and audio decoding.
    state.counters["load_ms"] = benchmark::Counter(1000 * loadSeconds / double(state.iterations()));
    state.counters["boxes"] = benchmark::Counter(double(boxes));
    state.counters["misses"] = benchmark::Counter(double(misses));
}
BENCHMARK(BM_WholeHardSongAutoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

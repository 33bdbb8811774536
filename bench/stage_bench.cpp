/*
 * Measures a song's stage from its parts up to the whole: pose calls on one character, decorations
 * pulsing to a beat, building and destroying a stage, and a full stage idling. Each benchmark
 * makes its own App first and then its objects, and where frames are needed it advances them by
 * hand with app.step. The two that load real stages install the services and register the stages
 * before they instantiate a "maps/" path. Setup and warm-up stay outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Resources.h"
#include "engine/services/Services.h"
#include "framework/motion/AnimatorHandler.h"
#include "round/chart/BPMTick.h"
#include "round/stage/Character.h"
#include "round/stage/ImageScaleTick.h"
#include "round/stage/MapData.h"
#include "round/stage/StageLoader.h"

#include "bench/AllocationCount.h"
#include "bench/BenchServices.h"

namespace {

// Builds a controller with 34 parameters: Idle, IdleSpeed and 4 * 8 = 32 numbered triggers, Sing0
// to MissNote7. Its only state is Idle and it has no transitions, so the benchmark exercises the
// parameter calls rather than changes of pose.
std::shared_ptr<const engine::AnimatorController> fullController() {
    std::string params = R"({"name":"Idle","type":"trigger"},{"name":"IdleSpeed","type":"float","default":1})";
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
        for (int d = 0; d < 8; ++d) params += R"(,{"name":")" + std::string(p) + std::to_string(d) + R"(","type":"trigger"})";
    return engine::AnimatorController::fromJson(
        R"({"parameters":[)" + params +
        R"(],"clips":[{"name":"Idle","frames":["a","b","c","d","e","f"],"frameRate":12}],
            "states":[{"name":"Idle","clip":"Idle","speedParameter":"IdleSpeed"}],"defaultState":"Idle"})");
}

void BM_SingAndIdle(benchmark::State& state) {
    engine::App app;
    auto* go = engine::GameObject::create("singer");
    go->addComponent<engine::SpriteRenderer>();
    auto* animator = go->addComponent<engine::Animator>(fullController());
    auto* c = go->addComponent<Character>();
    c->animator = animator;
    // This shared_ptr points at the first clip but shares ownership of the controller, so the clip
    // stays valid for as long as the character holds it.
    c->idleClip = std::shared_ptr<const engine::AnimationClip>(animator->controller(),
                                                               &animator->controller()->animationClips().front());
    c->Sing(0);  // the declared set is read once
    const long before = gAllocations.load();
    int i = 0;
    for (auto _ : state) {
        // i & 7 stays within the eight declared directions, and the idle argument runs from 120 to
        // 135 so that it changes between iterations: i = 18 gives 2 and 122.
        c->Sing(i & 7);
        c->SingLongStart(i & 7);
        c->Idle(120 + (i & 15));
        ++i;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_SingAndIdle);

// One beat at 200 bpm (18 frames of 1/60 s) with 20 pulsing decorations.
void BM_BeatPulses200(benchmark::State& state) {
    engine::App app;
    app.time().maximumDeltaTime = 1;
    auto* clock = engine::GameObject::create("clock")->addComponent<BPMTick>();
    clock->bpm = 200;
    for (int i = 0; i < 20; ++i) {
        auto* prop = engine::GameObject::create("speaker");
        auto* p = prop->addComponent<ImageScaleTick>();
        p->scale = {1.08f, 1.08f};
        p->time = 0.15f;
        clock->listTick.push_back(prop);
    }
    // At 200 bpm a beat lasts 60 / 200 = 0.3 s, which is 18 steps of 1/60 s, so one iteration
    // covers one whole beat.
    for (auto _ : state)
        for (int f = 0; f < 18; ++f) app.step(1.0 / 60.0);
}
BENCHMARK(BM_BeatPulses200);

// An iteration pays for the build, the destroy and the frame after it. One stage is built and
// destroyed beforehand, so first-time loading is not timed.
void BM_BuildStage(benchmark::State& state) {
    engine::App app;
    engine::installServices(app, benchServices("/tmp/ballad-stage-bench"));
    StageLoader::registerStages(engine::Resources::current());
    // The pictures are shared across builds, as they are across songs of a run.
    engine::destroy(engine::Resources::current().instantiate("maps/tutorial"));
    app.step();
    for (auto _ : state) {
        engine::GameObject* stage = engine::Resources::current().instantiate("maps/tutorial");
        benchmark::DoNotOptimize(stage);
        engine::destroy(stage);
        app.step();
    }
}
BENCHMARK(BM_BuildStage);

// One second (60 frames) of a song's stage idling to a 100 bpm beat, as the Stage scene and a
// round between notes show it. Arg 1: the animators as the game builds them, switched off
// by their handlers while a finished pose holds; arg 0: the handlers taken away, so every
// animator runs every frame.
void BM_IdleStageSecond(benchmark::State& state, const char* song) {
    engine::App app;
    app.time().maximumDeltaTime = 1;
    engine::installServices(app, benchServices("/tmp/ballad-stage-bench"));
    StageLoader::registerStages(engine::Resources::current());
    engine::GameObject* stage = engine::Resources::current().instantiate(std::string("maps/") + song);
    // An unknown path and a stage without MapData both end as a null map, and the benchmark stops
    // with an error.
    MapData* map = stage ? stage->getComponent<MapData>() : nullptr;
    if (!map) {
        state.SkipWithError("no such stage");
        return;
    }
    auto* clock = engine::GameObject::create("StageBeat")->addComponent<BPMTick>();
    clock->bpm = 100;
    map->ConnectBeats(*clock);
    // Done before the warm-up, so the animators have settled without their handlers by the time
    // counting starts.
    if (state.range(0) == 0)
        for (auto* h : app.world().findObjectsOfType<AnimatorHandler>(true)) engine::destroy(h);
    // Two seconds of warm-up, a little over three beats of 0.6 s, take the stage past its opening
    // frames.
    for (int f = 0; f < 120; ++f) app.step(1.0 / 60.0);
    // Collected once, after the warm-up; the loop below relies on these animators living until it
    // ends.
    const std::vector<engine::Animator*> animators = app.world().findObjectsOfType<engine::Animator>();
    long long running = 0, frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f, ++frames) {
            app.step(1.0 / 60.0);
            // Counted after each step and divided by frames, not iterations: 180 over 60 frames
            // reads as 3 animators on.
            for (auto* a : animators) running += a->enabled() ? 1 : 0;
        }
    }
    state.counters["animators on/frame"] = double(running) / double(frames);
}
// The last macro argument arrives as song, while the name before it only labels the result.
BENCHMARK_CAPTURE(BM_IdleStageSecond, tutorial, "tutorial")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Three singers and a lit prop.
BENCHMARK_CAPTURE(BM_IdleStageSecond, canh_dong_lua, "hoa-sen_canh-dong-lua")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenHelpers.h"

using namespace engine;

// A busy screen: 200 endless yoyo tweens (pulses, sways) updated every frame.
static void BM_Tweens200PerFrame(benchmark::State& state) {
    App app;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::create("pulse");
        doScale(go->transform(), 1.1f, 0.5f + 0.01f * i)->setLoops(-1, LoopType::Yoyo);
        objects.push_back(go);
    }
    for (auto _ : state) app.step();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Tweens200PerFrame);

// The per-beat pattern: short tweens made and finished all the time.
static void BM_TweenChurn(benchmark::State& state) {
    App app;
    auto* go = GameObject::create("tick");
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) doLocalMoveY(go->transform(), 1.f, 0.05f);
        app.step();
    }
}
BENCHMARK(BM_TweenChurn);

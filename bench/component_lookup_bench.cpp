#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/graphics/Text.h"

using namespace engine;

namespace {

// A screen's worth of widgets, as the song list holds: 40 rows under a canvas, each a group
// with an image, a button and a label below it, and a camera made last, behind them all.
struct Screenful {
    App app;
    GameObject* label = nullptr;

    Screenful() {
        auto* root = GameObject::createWith<RectTransform>("Canvas");
        root->addComponent<ui::Canvas>();
        for (int i = 0; i < 40; ++i) {
            auto* row = GameObject::createWith<RectTransform>("Row");
            row->transform()->setParent(root->transform(), false);
            row->addComponent<ui::CanvasGroup>();
            row->addComponent<ui::Image>();
            row->addComponent<ui::Button>();
            row->addComponent<ui::RectMask2D>();
            auto* text = GameObject::createWith<RectTransform>("Label");
            text->transform()->setParent(row->transform(), false);
            text->addComponent<ui::Text>()->text = "Bài " + std::to_string(i);
            label = text;
        }
        GameObject::create("Main Camera")->addComponent<Camera>();
        app.step();
    }
};

void BM_GetComponentMiss(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) benchmark::DoNotOptimize(s.label->getComponent<SpriteRenderer>());
}
BENCHMARK(BM_GetComponentMiss);

void BM_GetComponents(benchmark::State& state) {
    Screenful s;
    GameObject* row = s.label->transform()->parent()->gameObject();
    for (auto _ : state) benchmark::DoNotOptimize(row->getComponents<ui::Graphic>());
}
BENCHMARK(BM_GetComponents);

void BM_CameraMain(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMain);

void BM_CanvasGroupResolve(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) benchmark::DoNotOptimize(ui::CanvasGroup::resolve(s.label));
}
BENCHMARK(BM_CanvasGroupResolve);

// The UI walk of a frame: every object visited, its graphics taken.
void BM_UiCollect(benchmark::State& state) {
    Screenful s;
    std::vector<ui::DrawItem> items;
    for (auto _ : state) {
        ui::FrameRenderer::collect(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_UiCollect);

}  // namespace

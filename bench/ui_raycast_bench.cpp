/*
 * Times two UI paths that must hold up as the number of elements grows: finding the target of a
 * touch, and scrolling a long list that reuses its rows. Both build a canvas with the helpers
 * below, run one untimed frame, then repeat the action under test. Each also checks or reports its
 * outcome, through a click count or row counters, so that a fast but wrong result shows.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"

using namespace engine;

namespace {

// The cast is unchecked: it holds because the objects passed here were created with a
// RectTransform.
RectTransform* rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* uiRect(Transform* parent, Vector2 centre, Vector2 size, const char* name) {
    auto* go = GameObject::createWith<RectTransform>(name);
    rt(go)->setParent(parent, false);
    // With both anchors on the same parent corner, the position is an offset from that corner and
    // the size delta is the size itself.
    rt(go)->setAnchors({0, 0}, {0, 0});
    rt(go)->setSizeDelta(size);
    rt(go)->setAnchoredPosition(centre);
    return go;
}

ui::Canvas* makeCanvas() {
    auto* go = GameObject::createWith<RectTransform>("Canvas");
    go->addComponent<ui::CanvasScaler>();
    return go->addComponent<ui::Canvas>();
}

}  // namespace

// A full screen of 1,000 button targets in a 25x40 grid; one touch goes down and up on the
// bottom-left one, the last in the front-to-back walk.
static void BM_TapAgainst1000Targets(benchmark::State& state) {
    App app;
    app.setService(std::make_shared<Screen>());
    auto* events = GameObject::create("EventSystem")->addComponent<ui::EventSystem>();
    ui::Canvas* canvas = makeCanvas();
    int clicks = 0;
    for (int i = 0; i < 1000; ++i) {
        // The last target, i = 999, gets x = 21.6 + 43.2 * 24 = 1058.4 and y = 24 + 48 * 39 =
        // 1896.
        float x = 21.6f + 43.2f * (i % 25), y = 24.f + 48.f * (i / 25);
        auto* go = uiRect(canvas->transform(), {x, y}, {40, 44}, "Target");
        go->addComponent<ui::Image>();
        // The other targets are plain images, so a click is counted only when the touch reaches
        // target 0.
        if (i == 0) go->addComponent<ui::Button>()->onClick.subscribe([&clicks] { ++clicks; });
    }
    app.step();
    for (auto _ : state) {
        events->process(0, TouchPhase::Began, {21.6f, 24.f});
        events->process(0, TouchPhase::Ended, {21.6f, 24.f});
    }
    // One iteration is one full tap and must give exactly one click; otherwise the timing is
    // reported as an error.
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("taps did not click");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TapAgainst1000Targets);

// A 10,000-row list scrolled top to bottom, a screen's worth of rows per frame; the rows alive
// (and ever made) stay at what the view shows.
static void BM_RecyclingListScroll10000(benchmark::State& state) {
    App app;
    app.setService(std::make_shared<Screen>());
    ui::Canvas* canvas = makeCanvas();
    auto* view = uiRect(canvas->transform(), {540, 960}, {1080, 1600}, "View");
    auto* scroll = view->addComponent<ui::ScrollRect>();
    auto* content = uiRect(view->transform(), {0, 0}, {0, 0}, "Content");
    scroll->content = rt(content);
    scroll->horizontal = false;
    auto* list = view->addComponent<ui::RecyclingList>();
    list->rowHeight = 120;
    list->rowFactory = [] {
        auto* row = GameObject::createWith<RectTransform>("Row");
        row->addComponent<ui::Image>();
        return row;
    };
    long bound = 0;
    list->bindRow = [&bound](GameObject*, int index) { bound += index; };
    list->setItemCount(10000);
    app.step();
    // The furthest offset is 1,200,000 - 1,600 = 1,198,400, reached after 749 steps of 1,600; the
    // next step wraps to the top.
    float maxOffset = 10000 * 120.f - 1600.f;
    float offset = 0;
    int maxAlive = 0;
    for (auto _ : state) {
        offset += 1600.f;
        if (offset > maxOffset) offset = 0;
        // The content is moved directly, without touches, by a full view height, so the rows on
        // show are replaced each frame.
        rt(content)->setAnchoredPosition({0, offset});
        app.step();
        maxAlive = std::max(maxAlive, list->rowsAlive());
    }
    benchmark::DoNotOptimize(bound);
    // With reuse working, the rows created stay close to the most rows alive at once, however long
    // the run.
    state.counters["rowsAliveMax"] = maxAlive;
    state.counters["rowsCreated"] = list->rowsCreated();
}
BENCHMARK(BM_RecyclingListScroll10000);

/*
 * Times one whole UI frame on a canvas of panels, each an image with a text label, where endless
 * tweens keep most panels changing. The scene builds itself in its constructor and runs a first
 * frame there, so the timed loops see steady frames. One benchmark stops after the app's step and
 * the other also draws through the software renderer, so the gap between the two is the cost of
 * drawing.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

using namespace engine;

namespace {

// 300 widgets in rows of panels (an image and a label each), 200 of them moving for ever.
struct UiScene {
    App app;
    std::unique_ptr<Renderer> renderer = Renderer::createSoftware(540, 960);

    UiScene() {
        app.setService(std::make_shared<Screen>());
        ui::FrameRenderer::useDefaultFonts(*renderer);
        auto* canvasGo = GameObject::createWith<RectTransform>("Canvas");
        canvasGo->addComponent<ui::CanvasScaler>();
        canvasGo->addComponent<ui::Canvas>();
        int tweens = 0;
        for (int i = 0; i < 150; ++i) {
            auto* panel = GameObject::createWith<RectTransform>("Panel");
            auto* rt = static_cast<RectTransform*>(panel->transform());
            rt->setParent(canvasGo->transform(), false);
            rt->setSizeDelta({200, 60});
            // Five columns and thirty rows around the origin: i = 149 lands at x = 4 * 210 - 420 =
            // 420 and y = 29 * 62 - 900 = 898.
            rt->setAnchoredPosition({float(i % 5) * 210 - 420, float(i / 5) * 62 - 900});
            auto* img = panel->addComponent<ui::Image>();
            img->color = Color(0.2f, 0.3f, 0.8f, 0.9f);
            auto* label = GameObject::createWith<RectTransform>("Label");
            static_cast<RectTransform*>(label->transform())->setParent(rt, false);
            static_cast<RectTransform*>(label->transform())->stretchToParent();
            auto* text = label->addComponent<ui::Text>();
            text->text = "Mục " + std::to_string(i);
            text->fontSize = 30;
            text->alignment = TextAnchor::MiddleCenter;
            // A panel takes two tweens, a slide and a fade, so the 200 run out at i = 99 and the
            // last 50 panels stay still.
            if (tweens < 200) {
                ui::doAnchorPosX(rt, rt->anchoredPosition().x + 40, 1.f)->setLoops(-1, LoopType::Yoyo);
                ++tweens;
            }
            if (tweens < 200) {
                ui::doFade(text, 0.2f, 0.7f)->setLoops(-1, LoopType::Yoyo);
                ++tweens;
            }
        }
        // Runs outside the timed loops, so the one-off work of a first frame is not measured.
        app.step();
    }
};

void BM_UiFrameNoDraw(benchmark::State& state) {
    UiScene s;
    for (auto _ : state) s.app.step();
}
BENCHMARK(BM_UiFrameNoDraw);

void BM_UiFrameWithDraw(benchmark::State& state) {
    UiScene s;
    for (auto _ : state) {
        s.app.step();
        ui::FrameRenderer::draw(*s.renderer);
    }
}
BENCHMARK(BM_UiFrameWithDraw);

}  // namespace

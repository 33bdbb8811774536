// A phone's unsafe edges, simulated as --safe-area does: every canvas of the screens carries the
// helper and the scale match, its "SafeArea" covers exactly the safe part, and nothing of the
// menus is drawn in the edges (without the edges the same strips show the screen's art).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/fit/CanvasScaleMatchModifier.h"
#include "round/GameController.h"
#include "round/hud/GameUI.h"
#include "scenes/round/GameScene.h"
#include "state/LevelController.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/scenes/ScreenPixels.h"

namespace {

using engine::Rect;

// A notched phone's edges: left 24, top 96, right 24, bottom 64 of the 1080x1920 screen.
constexpr Rect kSafe{24, 64, 1032, 1760};
// The screenshot is half the screen's size; the banner advertisement takes its bottom 162.
constexpr int kShotScale = 2;
constexpr float kBanner = 162;

bool inside(const Rect& in, const Rect& out, float slack = 0.5f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.xMax() <= out.xMax() + slack &&
           in.yMax() <= out.yMax() + slack;
}

class SafeAreaScenes : public RoundSceneTest {
protected:
    void useSafeArea() {
        auto screen = std::make_shared<engine::Screen>();
        screen->setSafeArea(kSafe);
        app().setService(screen);
    }

    void open(const std::string& scene) {
        if (scene == "Game") {
            std::string error;
            ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::normal, error)) << error;
        }
        app().scenes().load(scene);
        runFor(3.0);
        ASSERT_EQ(app().scenes().activeSceneName(), scene);
    }

    // Every canvas the game made (the simulated ad networks draw their own) fits itself.
    void expectEveryCanvasFitted(const std::string& scene) {
        int canvases = 0;
        for (engine::ui::Canvas* canvas : engine::ui::Canvas::all()) {
            if (!canvas->isRootCanvas()) continue;
            engine::GameObject* go = canvas->gameObject();
            if (go->name().find("Ad") != std::string::npos || go->name().find("Banner") != std::string::npos) continue;
            SCOPED_TRACE(scene + ": " + go->name());
            ++canvases;
            auto* helper = go->getComponent<CanvasHelper>();
            ASSERT_NE(helper, nullptr);
            EXPECT_NE(go->getComponent<CanvasScaleMatchModifier>(), nullptr);
            ASSERT_TRUE(helper->safeAreaTransform);
            const Rect area = helper->safeAreaTransform->worldRect();
            EXPECT_NEAR(area.x, kSafe.x, 0.5f);
            EXPECT_NEAR(area.y, kSafe.y, 0.5f);
            EXPECT_NEAR(area.width, kSafe.width, 0.5f);
            EXPECT_NEAR(area.height, kSafe.height, 0.5f);
        }
        EXPECT_GE(canvases, 1) << scene;
    }

    // Colours in the unsafe top strip and the side strips above the banner, in shot pixels; the
    // shot pixel a safe edge falls in may take some of the content's colour.
    size_t edgeColours(const engine::Image& shot) {
        const int w = shot.width, h = shot.height;
        const int top = int(kSafe.y + kSafe.height);  // screen y of the safe area's top edge
        const int topRows = (1920 - top) / kShotScale - 1, side = int(kSafe.x) / kShotScale - 1;
        const int aboveBanner = h - int(kBanner) / kShotScale - 4;
        std::set<uint32_t> seen;
        auto add = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * w + x) * 4];
                    seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
                }
        };
        add(0, 0, w, topRows);
        add(0, topRows, side, aboveBanner);
        add(w - side, topRows, w, aboveBanner);
        return seen.size();
    }
};

TEST_F(SafeAreaScenes, TheMenusDrawNothingInTheUnsafeEdges) {
    const char* scenes[] = {"Main", "ModeSelect", "LevelSelect"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        open(scene);
        auto full = screen_pixels::shot(dataDir().str(), std::string("full") + scene);
        ASSERT_TRUE(full);
        EXPECT_GT(edgeColours(*full), 1u) << "the art reaches the edges of a whole safe screen";
    }
    useSafeArea();
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        open(scene);
        expectEveryCanvasFitted(scene);
        auto fitted = screen_pixels::shot(dataDir().str(), std::string("safe") + scene);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(edgeColours(*fitted), 1u) << "the edges stay clear";
    }
}

// The stage fills the screen behind; the HUD's pictures and buttons keep inside the safe area.
TEST_F(SafeAreaScenes, TheRoundsHudKeepsInsideTheSafeArea) {
    useSafeArea();
    open("Game");
    ASSERT_TRUE(GameController::THIS);
    expectEveryCanvasFitted("Game");
    auto* hud = app().world().findObjectOfType<GameUI>();
    ASSERT_NE(hud, nullptr);
    int drawn = 0;
    for (engine::ui::Graphic* g : hud->gameObject()->getComponentsInChildren<engine::ui::Graphic>()) {
        SCOPED_TRACE(g->gameObject()->name());
        EXPECT_TRUE(inside(g->rectTransform()->worldRect(), kSafe));
        ++drawn;
    }
    EXPECT_GT(drawn, 5) << "the score line, its plate, the pause button and the health bar";
    ASSERT_TRUE(screen_pixels::shot(dataDir().str(), "safeGame"));
}

}  // namespace

// The round's screens as a player sees them, drawn headless at fixed instants and checked by
// pixels and layout rectangles (no golden pictures): both singers inside the screen and clear of
// the HUD, the health faces apart and on screen at either end, buttons inside their panels,
// the loading overlay with its art, and advertisements that read as house ads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/services/AdOverlay.h"
#include "engine/text/Unicode.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "round/GameController.h"
#include "round/hud/GameUI.h"
#include "round/hud/HealthBar.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/stage/Character.h"
#include "round/stage/MapData.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;

// The picture's size in pixels: 540 x 960 = 518400 pixels. The pixel-count and colour-count limits
// in the tests below depend on it.
constexpr int kW = 540, kH = 960;

// Renders the round into memory and compares pictures and layout rectangles. Rectangles are in
// canvas units and pictures in pixels; toPixels is the bridge between the two.
class RoundScreens : public RoundSceneTest {
protected:
    void SetUp() override {
        RoundSceneTest::SetUp();
        renderer_ = engine::Renderer::createSoftware(kW, kH);
        engine::ui::FrameRenderer::useDefaultFonts(*renderer_);
    }

    // Waits until the round is playing, not just loaded. A failed expectation here doesn't stop
    // the test, so callers must check the returned pointer. Call it once per test: the wait
    // accepts whichever controller is playing, so it would not tell a new round from an earlier
    // one.
    GameController* play(const char* song) {
        std::string error;
        EXPECT_TRUE(prepareSongRound(song, DifficultMode::normal, error)) << error;
        app().scenes().load("Game");
        EXPECT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
        return GameController::THIS.get();
    }

    // Captures the current state without advancing the game. Two draws with no step between them
    // therefore differ only by what the test changed.
    engine::Image draw() {
        engine::ui::FrameRenderer::draw(*renderer_);
        return renderer_->capture();
    }

    // The screen's rectangle in canvas units: the HUD's root canvas covers it.
    static Rect screenRect() { return rectOf(engine::findObjectOfType<GameUI>()->gameObject()); }
    // The cast is unchecked, so the object must be a UI object whose transform is a RectTransform.
    static Rect rectOf(const GameObject* go) { return static_cast<const RectTransform*>(go->transform())->worldRect(); }
    // Returns the first match among objects that have a RectTransform, or null when there is none,
    // so callers test the result before using it.
    static const GameObject* named(const GameObject* root, const std::string& name) {
        for (auto* rt : root->getComponentsInChildren<RectTransform>(true))
            if (rt->gameObject()->name() == name) return rt->gameObject();
        return nullptr;
    }
    // The slack is in canvas units and applies to each side: with an outer left edge at 0, an
    // inner edge at -0.4 passes and one at -0.6 fails.
    static bool inside(const Rect& in, const Rect& out, float slack = 0.5f) {
        return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.width <= out.x + out.width + slack &&
               in.y + in.height <= out.y + out.height + slack;
    }
    // Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, don't
    // overlap.
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Canvas units to the picture's pixels (y grows downwards in the picture).
    static void toPixels(const Rect& r, const Rect& screen, int& x0, int& y0, int& x1, int& y1) {
        // Example: on a 1080 x 1920 screen at the origin both scales are 0.5, so a rectangle at x
        // 100, y 1700, 200 wide and 100 high becomes x 50..150, y 60..110.
        const float sx = kW / screen.width, sy = kH / screen.height;
        x0 = static_cast<int>((r.x - screen.x) * sx);
        x1 = static_cast<int>((r.x + r.width - screen.x) * sx);
        // The rectangle's upper edge gives the smaller picture row, so y0 <= y1 holds after the
        // flip.
        y0 = static_cast<int>(kH - (r.y + r.height - screen.y) * sy);
        y1 = static_cast<int>(kH - (r.y - screen.y) * sy);
    }

    std::unique_ptr<engine::Renderer> renderer_;
};

// Pixels where two pictures differ: what a hidden object drew.
std::vector<std::pair<int, int>> differing(const engine::Image& a, const engine::Image& b) {
    // Both pictures must have the same size, because the index computed from the first is used for
    // the second as well.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            // The largest difference among red, green and blue decides; alpha is ignored. From
            // (100,100,100) to (110,130,100) it is 30, which counts, while a difference of 24 or
            // less is dropped.
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
            if (d > 24) out.push_back({x, y});
        }
    return out;
}

TEST_F(RoundScreens, BothSingersStayOnScreenAndClearOfTheHud) {
    // The bot plays the notes, since missed notes can end a round and this test runs through 12 x
    // 45 steps of it.
    addBot(false);
    GameController* gc = play("gio-som_pho-dem-mua");
    ASSERT_TRUE(gc);
    MapData* map = gc->mapData.get();
    ASSERT_TRUE(map && map->myPlayer && map->opPlayer);
    GameUI* ui = engine::findObjectOfType<GameUI>();
    const Rect screen = screenRect();
    const GameObject* bar = named(engine::findObjectOfType<HealthBar>()->gameObject(), "HealthBar");
    // Falls back to the component's own object when no object named "HealthBar" is found under it.
    if (!bar) bar = engine::findObjectOfType<HealthBar>()->gameObject();
    const GameObject* pause = named(ui->gameObject(), RoundHudNames::kPause);
    ASSERT_TRUE(bar && pause);
    // Through both focuses of the view: it leans towards whoever sings.
    for (int instant = 0; instant < 12; ++instant) {
        step(45);
        SCOPED_TRACE("instant " + std::to_string(instant));
        const engine::Image with = draw();
        for (Character* singer : {map->myPlayer.get(), map->opPlayer.get()}) {
            // Hiding one body and drawing again at the same instant isolates that singer's pixels.
            // The body is shown again before the next singer, so each comparison starts from the
            // complete picture.
            singer->bodyRenderer->setEnabled(false);
            const auto pixels = differing(with, draw());
            singer->bodyRenderer->setEnabled(true);
            // Stops here if the singer is hardly visible: with an empty pixel list the edge and
            // HUD checks below would pass without proving anything.
            ASSERT_GT(pixels.size(), 2000u) << "the singer is drawn";
            int edge = 0;
            // Counts pixels in the left and right columns and the top row. The bottom row is left
            // out, so a singer may reach it.
            for (auto [x, y] : pixels) edge += x == 0 || x == kW - 1 || y == 0;
            EXPECT_EQ(edge, 0) << singer->gameObject()->name() << " is cut by the screen's edge";
            for (const GameObject* hud : {bar, pause}) {
                int x0, y0, x1, y1;
                toPixels(rectOf(hud), screen, x0, y0, x1, y1);
                int covered = 0;
                for (auto [x, y] : pixels) covered += x >= x0 && x < x1 && y >= y0 && y < y1;
                EXPECT_EQ(covered, 0) << hud->name() << " covers " << singer->gameObject()->name();
            }
        }
    }
}

TEST_F(RoundScreens, HealthFacesStayApartAndOnScreenAtEitherEnd) {
    GameController* gc = play("gio-som_pho-dem-mua");
    ASSERT_TRUE(gc);
    HealthBar* health = gc->healthBar.get();
    ASSERT_TRUE(health && health->iconSlider && health->myIcon && health->opIcon);
    const Rect screen = screenRect();
    for (float value : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE(value);
        // Moves the slider directly to its two ends and the middle, then runs a step before the
        // rectangles are read.
        health->iconSlider->setValue(value);
        step();
        const Rect me = rectOf(health->myIcon->gameObject()), op = rectOf(health->opIcon->gameObject());
        EXPECT_TRUE(inside(me, screen)) << "the player's face leaves the screen";
        EXPECT_TRUE(inside(op, screen)) << "the opponent's face leaves the screen";
        EXPECT_FALSE(overlap(me, op)) << "the faces overlap";
    }
}

TEST_F(RoundScreens, PanelButtonsSitInsideTheirPanels) {
    GameController* gc = play("gio-som_pho-dem-mua");
    ASSERT_TRUE(gc);
    GameUI* ui = engine::findObjectOfType<GameUI>();
    const Rect screen = screenRect();
    for (const char* name : {"PauseScreen", "ReplayScreen", "GameOverScreen"}) {
        SCOPED_TRACE(name);
        // The cast is needed because named() returns a const object and the screen has to be
        // switched on and off.
        GameObject* panelScreen = const_cast<GameObject*>(named(ui->gameObject(), name));
        ASSERT_NE(panelScreen, nullptr);
        panelScreen->setActive(true);
        runFor(0.6);  // the panel grows in over half a second
        const GameObject* panel = named(panelScreen, "Panel");
        ASSERT_NE(panel, nullptr);
        const Rect frame = rectOf(panel);
        EXPECT_TRUE(inside(frame, screen));
        int buttons = 0;
        for (auto* b : panelScreen->getComponentsInChildren<engine::ui::Button>(true)) {
            ++buttons;
            const Rect r = rectOf(b->gameObject());
            EXPECT_TRUE(inside(r, frame)) << b->gameObject()->name() << " leaves the panel";
            // Heights are scaled to a screen 1920 high, so the limit is 1/16 of the screen
            // whatever the canvas size. On a canvas 2400 high, a button of 140 counts as 112 and
            // fails.
            EXPECT_GE(r.height * 1920.f / screen.height, 120.f) << b->gameObject()->name() << " is too small to touch";
        }
        // Also catches a panel with no buttons, for which the loop above would check nothing.
        EXPECT_EQ(buttons, 2);
        // A screen a player can read: more than a flat dim over the round.
        std::set<uint32_t> colours;
        const engine::Image shot = draw();
        // Samples every 97th pixel, about 5300 in all. The stride is a multiple of 4 bytes, so i
        // stays on a red byte, and 97 shares no factor with the width of 540, so the sampled
        // columns shift from row to row.
        for (size_t i = 0; i < shot.rgba.size(); i += 4 * 97)
            colours.insert((uint32_t(shot.rgba[i]) << 16) | (uint32_t(shot.rgba[i + 1]) << 8) | shot.rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u);
        // Hidden again so that the next panel is drawn and measured without this one.
        panelScreen->setActive(false);
    }
}

// A panel's subtitle says something its buttons do not: it never repeats a button's label.
TEST(RoundPanelWords, SubtitlesDoNotRepeatTheirButtons) {
    namespace T = RoundHudTexts;
    const struct {
        const char* sub;
        std::vector<const char*> buttons;
    } panels[] = {{T::kPauseSub, {T::kResume, T::kExit}},
                  {T::kReplaySub, {T::kRevive, T::kGiveUp}},
                  {T::kGameOverSub, {T::kReplaySong, T::kExit}}};
    // Both texts are lower-cased, so a label repeated with different capitals is still found. An
    // empty label would fail too, because find returns 0 for it.
    for (const auto& p : panels)
        for (const char* b : p.buttons)
            EXPECT_EQ(engine::unicode::toLower(p.sub).find(engine::unicode::toLower(b)), std::string::npos) << p.sub << " / " << b;
}

TEST_F(RoundScreens, LoadingShowsTheOverlayWithItsArt) {
    AlphaLoading* loading = AlphaLoading::Instance();
    ASSERT_TRUE(loading);
    loading->StartLoading();
    step(60);
    ASSERT_TRUE(loading->bg);
    EXPECT_TRUE(loading->bg->sprite) << "the backdrop carries the boot art";
    const GameObject* line = named(loading->gameObject(), "LoadingLine");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->getComponent<engine::ui::Text>()->text.empty());
    const GameObject* logo = named(loading->gameObject(), "Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->getComponent<engine::ui::Image>()->sprite);
    // Not a number over black: the picture has many colours.
    const engine::Image shot = draw();
    std::set<uint32_t> colours;
    // The same sampling with a stride of 53 pixels, about 9800 samples.
    for (size_t i = 0; i < shot.rgba.size(); i += 4 * 53)
        colours.insert((uint32_t(shot.rgba[i]) << 16) | (uint32_t(shot.rgba[i + 1]) << 8) | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 40u);
}

TEST_F(RoundScreens, AdvertisementsAreHouseAdsForOurSongs) {
    engine::AdOverlay::Options o;
    o.kind = "interstitial";
    o.network = "PrimaryAds";
    o.volume = 0;
    engine::AdOverlay* ad = engine::AdOverlay::open(o);
    ASSERT_TRUE(ad);
    step();
    std::vector<std::string> texts;
    for (auto* t : ad->gameObject()->getComponentsInChildren<engine::ui::Text>(true)) texts.push_back(t->text);
    // Matches a whole text, not a part of one; the network's name below is searched for inside
    // each text instead.
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("Quảng cáo"));
    // One of the four titles is enough, so the test doesn't depend on which advertisement is
    // picked.
    EXPECT_TRUE(has("Phố Đêm Mưa") || has("Nhảy Cùng Mèo") || has("Hội Phố Cổ") || has("Ly Cà Phê Sữa"));
    for (const std::string& t : texts) EXPECT_EQ(t.find("PrimaryAds"), std::string::npos) << t;
    const GameObject* picture = named(ad->gameObject(), "Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->getComponent<engine::ui::Image>()->sprite) << "the ad shows the singer";
    ad->close();
    step();
}

}  // namespace

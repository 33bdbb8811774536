/*
 * Exercises two loading overlays: AlphaLoading, which is removed shortly after EndLoading, and
 * SceneLoading, which is kept and only hidden. Instance() creates an overlay on first use while
 * existing() merely looks, so absence is checked through existing() to avoid making a new one.
 * StartLoading counts up to at most 99, and EndLoading sets 100 and schedules the delayed removal
 * or hiding. Tests step across that delay and count canvases and routines to catch leftovers or
 * doubled work.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/loading/SceneLoading.h"
#include "tests/framework/ScreenFixture.h"

using namespace engine;

namespace {

class LoadingTest : public ScreenTest {
protected:
    // Neither reader checks for null, so the overlay must be alive when they are called.
    float bgAlpha() { return AlphaLoading::existing()->bg->color.a; }
    std::string shownText() { return AlphaLoading::existing()->loadingText->text; }
};

TEST_F(LoadingTest, FadesInCountsAndGoesAwayAfterEnd) {
    AlphaLoading* a = AlphaLoading::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, AlphaLoading::Instance());
    EXPECT_EQ(a->percent, 0);
    a->StartLoading();
    step();
    // Strictly between 0 and 1 after one frame shows that the background fades in and does not
    // jump.
    EXPECT_GT(bgAlpha(), 0.f);
    EXPECT_LT(bgAlpha(), 1.f);
    int last = 0;
    // Over 600 frames the percentage may pause but never fall, and it stops at 99 because 100 is
    // left for EndLoading. The assertions end the test at the first bad frame.
    for (int i = 0; i < 600; ++i) {
        step();
        ASSERT_LE(a->percent, 99);
        ASSERT_GE(a->percent, last);
        last = a->percent;
    }
    EXPECT_FLOAT_EQ(bgAlpha(), 1.f);
    EXPECT_EQ(shownText(), std::to_string(a->percent) + "%");

    a->EndLoading();
    EXPECT_EQ(a->percent, 100);
    step();
    EXPECT_EQ(shownText(), "100%");
    runFor(0.25);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    EXPECT_EQ(liveNamed("AlphaLoadingCanvas"), 0);
    // The next read makes a fresh overlay that counts from 0.
    EXPECT_EQ(AlphaLoading::Instance()->percent, 0);
}

TEST_F(LoadingTest, EndWithoutOverlayLeavesNothingOnScreen) {
    ASSERT_EQ(AlphaLoading::existing(), nullptr);
    // Instance() has to create the overlay just to end it, so one canvas is alive until the delay
    // has passed.
    AlphaLoading::Instance()->EndLoading();
    EXPECT_EQ(liveNamed("AlphaLoadingCanvas"), 1);
    runFor(0.25);
    EXPECT_EQ(liveNamed("AlphaLoadingCanvas"), 0);
}

TEST_F(LoadingTest, StartDuringPendingRemovalKeepsTheOverlay) {
    AlphaLoading* a = AlphaLoading::Instance();
    a->StartLoading();
    runFor(1.0);
    a->EndLoading();
    // 0.1 s is still inside the removal delay, whereas the 0.25 s waits elsewhere outlast it.
    runFor(0.1);
    a->StartLoading();
    EXPECT_FALSE(a->removalPending());
    // Runs well past the moment the old removal was due. Finding the same pointer afterwards
    // proves that it was cancelled, not that a new overlay took its place.
    runFor(1.0);
    ASSERT_EQ(AlphaLoading::existing(), a);
    EXPECT_FLOAT_EQ(bgAlpha(), 1.f);
    EXPECT_EQ(a->percent, 100);  // the end's percent is kept
    EXPECT_EQ(shownText(), "100%");
    a->EndLoading();
    runFor(0.25);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
}

TEST_F(LoadingTest, RepeatedEndsRemoveOnceWithOneRoutine) {
    AlphaLoading* a = AlphaLoading::Instance();
    a->StartLoading();
    step();
    // Counted after StartLoading so that whatever it runs is already in the baseline; two ends may
    // then add just one routine.
    size_t before = app().routines().count();
    a->EndLoading();
    a->EndLoading();
    EXPECT_EQ(app().routines().count(), before + 1);
    runFor(0.25);
    EXPECT_EQ(liveNamed("AlphaLoadingCanvas"), 0);
}

TEST_F(LoadingTest, TimeLimitStartsASingleRemoval) {
    AlphaLoading* a = AlphaLoading::Instance();
    // Set before the start. The removal must then become pending without a call to EndLoading.
    a->maxTimeDestroy = 1;
    a->StartLoading();
    size_t before = app().routines().count();
    ASSERT_TRUE(runUntil([&] { return a->removalPending(); }, 2.0));
    // The limit stays exceeded during these frames, so a check that ignored the pending removal
    // would add a routine per frame. Five frames are too short for the removal itself to finish.
    step(5);  // past the limit every frame
    ASSERT_NE(AlphaLoading::existing(), nullptr);
    EXPECT_EQ(app().routines().count(), before + 1);
    runFor(0.25);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
}

TEST_F(LoadingTest, ShownTimeCountsTheFrameTime) {
    AlphaLoading* a = AlphaLoading::Instance();
    a->StartLoading();
    step();
    // At half scale, runFor(1.0) should add about 0.5 to shownTime, so the overlay's clock follows
    // scaled time. The scale is global and is put back to 1 afterwards.
    Time::setTimeScale(0.5f);
    const float before = a->shownTime;
    runFor(1.0);
    Time::setTimeScale(1.f);
    EXPECT_NEAR(a->shownTime - before, 0.5f, 0.05f);
}

TEST_F(LoadingTest, BigStepsStopAt99) {
    AlphaLoading* a = AlphaLoading::Instance();
    // Counting from 0 in fives reaches 95, and the next step would give 100; it has to be held at
    // 99.
    a->percentStepTable.fill(5);
    a->StartLoading();
    step(40);
    EXPECT_EQ(a->percent, 99);
    EXPECT_EQ(shownText(), "99%");
}

TEST_F(LoadingTest, LoadingPortDrivesTheOverlay) {
    // The counter is static and may already be above 0, so it is compared with its earlier value.
    // It must not move, because this start reaches the overlay.
    int starts = LoadingPort::inertStarts();
    LoadingPort::get().StartLoading();
    ASSERT_NE(AlphaLoading::existing(), nullptr);
    LoadingPort::get().EndLoading();
    runFor(0.25);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    EXPECT_EQ(LoadingPort::inertStarts(), starts);
}

TEST_F(LoadingTest, OverlaySurvivesSceneLoads) {
    app().scenes().registerScene("A", [] {});
    app().scenes().registerScene("B", [] {});
    app().scenes().load("A");
    // Scene A is in place before the overlay is made, so loading B is a real change of scene.
    step();
    AlphaLoading::Instance()->StartLoading();
    app().scenes().load("B");
    step(2);
    EXPECT_NE(AlphaLoading::existing(), nullptr);
}

TEST_F(LoadingTest, CoversWhatLiesUnder) {
    GameObject* under = GameObject::createWith<RectTransform>("Under");
    under->addComponent<ui::CanvasScaler>();
    under->addComponent<ui::Canvas>();
    GameObject* fill = GameObject::createWith<RectTransform>("Fill");
    fill->transform()->setParent(under->transform(), false);
    static_cast<RectTransform*>(fill->transform())->stretchToParent();
    fill->addComponent<ui::Image>()->color = Color(1, 0, 0, 1);

    auto renderer = Renderer::createSoftware(540, 960);
    ui::FrameRenderer::useDefaultFonts(*renderer);
    // Draws anew on each call, so the pixel shows the state after the latest frame.
    auto corner = [&] {
        ui::FrameRenderer::draw(*renderer);
        return renderer->capture().pixel(10, 10);
    };
    step();
    EXPECT_GT(corner().r, 0.9f);
    AlphaLoading::Instance()->StartLoading();
    // The fade needs time: a reading taken too early would still let red through the
    // half-transparent background.
    runFor(0.6);
    Color covered = corner();
    EXPECT_LT(covered.r, 0.05f);
    AlphaLoading::Instance()->EndLoading();
    runFor(0.3);
    EXPECT_GT(corner().r, 0.9f);
}

class MissingTemplateTest : public LoadingTest {
protected:
    // A fixture's constructor runs before SetUp, so the flag is already off when the set-up work
    // begins.
    MissingTemplateTest() { registerPrefabs = false; }
};

TEST_F(MissingTemplateTest, GivesABareOverlayAndALogLine) {
    LogCapture log;
    AlphaLoading* a = AlphaLoading::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AlphaLoadingCanvas"));
    a->StartLoading();
    step(3);
    a->EndLoading();
    runFor(0.25);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);

    SceneLoading* s = SceneLoading::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "SceneLoadingCanvas"));
    s->StartLoading();
    step(3);
}

TEST_F(LoadingTest, SceneLoadingHidesAfterCreationAndOnEnd) {
    SceneLoading* s = SceneLoading::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, SceneLoading::Instance());
    // A newly made SceneLoading hides by itself after a short delay, without any StartLoading or
    // EndLoading.
    runFor(0.25);
    EXPECT_FALSE(s->shown());

    s->StartLoading();
    EXPECT_TRUE(s->shown());
    EXPECT_EQ(s->percent, 0);
    runFor(1.0);
    EXPECT_TRUE(s->shown());
    EXPECT_LE(s->percent, 99);
    s->EndLoading();
    EXPECT_EQ(s->percent, 100);
    step();
    EXPECT_EQ(s->loadingText->text, "100%");
    runFor(0.25);
    EXPECT_FALSE(s->shown());
}

TEST_F(LoadingTest, SceneLoadingShownRightAfterCreationStaysShown) {
    SceneLoading* s = SceneLoading::Instance();
    // Must cancel the hide that creation scheduled; otherwise the screen would vanish during the
    // 0.5 s that follow.
    s->StartLoading();
    runFor(0.5);
    EXPECT_TRUE(s->shown());
    EXPECT_FALSE(s->hidePending());
}

}  // namespace

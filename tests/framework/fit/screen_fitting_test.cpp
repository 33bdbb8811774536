/*
 * Drives a simulated screen and checks how canvases respond: the anchors of a SafeArea child, the
 * resolution and orientation events, and the scaler's match value. Most tests set the screen,
 * build a canvas and run a frame with step() before reading the result, while the match tests read
 * it straight after addComponent or UpdateMatch. CanvasHelper keeps its platform flag, events and
 * registry in statics, so what a test changes there has to be undone before the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/fit/CanvasScaleMatchModifier.h"
#include "tests/framework/ScreenFixture.h"

using namespace engine;

namespace {

class FittingTest : public ScreenTest {
protected:
    // The platform flag is static and would otherwise carry over into the next test.
    void TearDown() override {
        CanvasHelper::mobilePlatform = false;
        ScreenTest::TearDown();
    }
    // A canvas with a "SafeArea" child, built inactive so the helper sees the child when it wakes.
    RectTransform* canvasWithSafeArea(const std::string& name = "Canvas") {
        GameObject* root = GameObject::createWith<RectTransform>(name);
        root->setActive(false);
        GameObject* sa = GameObject::createWith<RectTransform>("SafeArea");
        sa->transform()->setParent(root->transform(), false);
        auto* rt = static_cast<RectTransform*>(sa->transform());
        rt->stretchToParent();
        root->addComponent<ui::CanvasScaler>();
        root->addComponent<ui::Canvas>();
        root->addComponent<CanvasHelper>();
        root->setActive(true);
        return rt;
    }
};

// Anchors are fractions of the screen obtained by division, hence a tolerance instead of equality.
void expectAnchors(RectTransform* rt, Vector2 min, Vector2 max) {
    EXPECT_NEAR(rt->anchorMin().x, min.x, 1e-5);
    EXPECT_NEAR(rt->anchorMin().y, min.y, 1e-5);
    EXPECT_NEAR(rt->anchorMax().x, max.x, 1e-5);
    EXPECT_NEAR(rt->anchorMax().y, max.y, 1e-5);
}

TEST_F(FittingTest, FitsSafeAreaChildToTheScreensSafeArea) {
    screen().setSize({1080, 2340});
    screen().setSafeArea({0, 60, 1080, 2220});
    RectTransform* sa = canvasWithSafeArea();
    step();
    // The anchors are the safe area's edges over the screen height: 60 / 2340 = 0.025641 and (60 +
    // 2220) / 2340 = 0.974359.
    expectAnchors(sa, {0, 0.0256410f}, {1, 0.9743590f});
}

TEST_F(FittingTest, SafeAreaChangeRefitsEveryCanvas) {
    RectTransform* a = canvasWithSafeArea("A");
    RectTransform* b = canvasWithSafeArea("B");
    step();
    expectAnchors(b, {0, 0}, {1, 1});
    // On the 1920 high default screen the edges become 96 / 1920 = 0.05 and (96 + 1728) / 1920 =
    // 0.95.
    screen().setSafeArea({0, 96, 1080, 1728});
    step();
    for (RectTransform* rt : {a, b}) expectAnchors(rt, {0, 0.05f}, {1, 0.95f});
}

TEST_F(FittingTest, MinimisedWindowKeepsTheLayout) {
    screen().setSafeArea({0, 96, 1080, 1728});
    RectTransform* sa = canvasWithSafeArea();
    step();
    // A zero height would make the anchor division 0 / 0, which is NaN, so the last good anchors
    // have to stay.
    screen().setSize({0, 0});
    screen().setSafeArea({0, 0, 0, 0});
    step();
    expectAnchors(sa, {0, 0.05f}, {1, 0.95f});
    EXPECT_FALSE(std::isnan(sa->anchorMin().y));
}

TEST_F(FittingTest, ResolutionEventsOffMobileOrientationEventsOnMobile) {
    struct Case {
        bool mobile;
        Vector2 size;
        int resolutionEvents, orientationEvents;
        bool landscape;
    };
    // Off mobile a new size raises a resolution event even if the screen stays portrait. On mobile
    // only a turn raises an event, so 1080x2340 raises none. isLandscape() follows the size in
    // both modes.
    for (const Case& c : {Case{false, {1920, 1080}, 1, 0, true}, Case{false, {1080, 2340}, 1, 0, false},
                          Case{true, {1080, 2340}, 0, 0, false}, Case{true, {1920, 1080}, 0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.mobile << " " << c.size.x << "x" << c.size.y);
        CanvasHelper::mobilePlatform = c.mobile;
        // Back to the portrait default, so that each case measures one change from the same start.
        screen().reset();
        GameObject* root = canvasWithSafeArea()->transform()->parent()->gameObject();
        // This frame settles the new canvas before the counters subscribe, so its first fitting is
        // not counted.
        step();
        EXPECT_FALSE(CanvasHelper::isLandscape());
        int res = 0, ori = 0;
        int t1 = CanvasHelper::onResolutionChange.subscribe([&] { ++res; });
        int t2 = CanvasHelper::onOrientationChange.subscribe([&] { ++ori; });
        screen().setSize(c.size);
        step();
        EXPECT_EQ(res, c.resolutionEvents);
        EXPECT_EQ(ori, c.orientationEvents);
        EXPECT_EQ(CanvasHelper::isLandscape(), c.landscape);
        // The handlers hold references to res and ori, which end with this pass, while the events
        // are static and live on.
        CanvasHelper::onResolutionChange.unsubscribe(t1);
        CanvasHelper::onOrientationChange.unsubscribe(t2);
        // The destroy takes effect during the next step, after which the canvas must have left the
        // registry.
        destroy(root);
        step();
        EXPECT_TRUE(CanvasHelper::registry().empty());
    }
}

TEST_F(FittingTest, EmptyRegistryReadsZero) {
    EXPECT_EQ(CanvasHelper::GetCanvasSize(), Vector2(0, 0));
    EXPECT_EQ(CanvasHelper::GetSafeAreaSize(), Vector2(0, 0));
}

TEST_F(FittingTest, MatchFollowsWidthUnlessWiderThanNineSixteen) {
    struct Case {
        Vector2 size;
        float match;
    };
    // The limit is 9 / 16 = 0.5625. 1536 / 2048 = 0.75 is wider and gives 1; 720x1280 and
    // 1080x1920 lie exactly on the limit and give 0, as does the narrower 1080 / 2340 = 0.46.
    for (const Case& c : {Case{{720, 1280}, 0}, Case{{1536, 2048}, 1}, Case{{1080, 2340}, 0}, Case{{1080, 1920}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        screen().setSize(c.size);
        GameObject* go = GameObject::createWith<RectTransform>("Canvas");
        auto* scaler = go->addComponent<ui::CanvasScaler>();
        go->addComponent<ui::Canvas>();
        go->addComponent<CanvasScaleMatchModifier>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(FittingTest, MatchLaysOutEveryCanvasAgain) {
    GameObject* other = GameObject::createWith<RectTransform>("OtherCanvas");
    other->addComponent<ui::CanvasScaler>();
    other->addComponent<ui::Canvas>();
    auto* otherRect = static_cast<RectTransform*>(other->transform());
    const Vector2 fitted = otherRect->sizeDelta();
    otherRect->setSizeDelta({1, 1});  // stale, as after a change nothing has redrawn yet
    GameObject* go = GameObject::createWith<RectTransform>("Canvas");
    go->addComponent<ui::CanvasScaler>();
    go->addComponent<ui::Canvas>();
    go->addComponent<CanvasScaleMatchModifier>();
    // No frame has run since the stale size was set, so the other canvas was laid out again while
    // this one was being assembled.
    EXPECT_EQ(otherRect->sizeDelta(), fitted);
}

TEST_F(FittingTest, MatchIsReevaluatedOnlyWhenTheWidthChanges) {
    GameObject* go = GameObject::createWith<RectTransform>("Canvas");
    auto* scaler = go->addComponent<ui::CanvasScaler>();
    auto* mod = go->addComponent<CanvasScaleMatchModifier>();
    // 0.5 is neither of the two values the modifier is seen to set, so it shows whether
    // UpdateMatch wrote anything.
    scaler->matchWidthOrHeight = 0.5f;
    // Only the height differs here. 1080 / 1200 = 0.9 would give a match of 1 if it were
    // evaluated, so the surviving 0.5 proves the early exit.
    screen().setSize({1080, 1200});
    mod->UpdateMatch();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
    screen().setSize({1536, 2048});
    mod->UpdateMatch();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.f);
}

}  // namespace

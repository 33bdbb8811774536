/*
 * Checks rect layout, hit testing, screen scaling, draw collection and UI tweens by their numbers,
 * without drawing a picture. The layout tests give a child rect anchors, a pivot, a size or
 * offsets and compare its world rect with worked values. World coordinates run right and up from
 * the bottom-left corner. The canvas and draw-order tests register a Screen with the App before
 * they create the canvas, and the tween test advances the App's time instead of waiting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/graphics/Image.h"

using namespace engine;

namespace {

// The cast is unchecked, so the object must have been made with createWith<RectTransform>.
RectTransform* rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A root rect of 1000x500 centred at (500, 250) with one child.
struct Pair {
    // Must stay the first member: the app has to exist before the initialisers below create their
    // objects.
    App app;
    RectTransform* parent = rt(GameObject::createWith<RectTransform>("parent"));
    RectTransform* child = rt(GameObject::createWith<RectTransform>("child"));
    Pair() {
        parent->setSizeDelta({1000, 500});
        parent->setLocalPosition({500, 250, 0});
        child->setParent(parent, false);
    }
};

// Allows 1e-3 of float error per component; the label tells which table row or step failed.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

}  // namespace

TEST(RenderRect, AnchorsPivotAndSizePlaceTheRect) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect world;
    };
    // The anchors mark out a part of the 1000x500 parent, and sizeDelta is added to the size of
    // that part. "stretched inset" spans all of it, so the size is 1000-20 by 500-40 = 980x460,
    // centred at (10, 20). For "top-right" the anchors meet at (1000, 500), the offset moves the
    // pivot to (990, 490), and as the pivot is the rect's own top-right corner, its origin is
    // (990-50, 490-60) = (940, 430).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, {450, 200, 100, 100}},
        {"stretched inset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {10, 20, 980, 460}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 20}, {10, 20, 50, 60}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {50, 60}, {-10, -10}, {940, 430, 50, 60}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 80}, {0, 0}, {0, 420, 1000, 80}},
        {"half width", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {0, 0, 500, 500}},
    };
    for (const Case& k : cases) {
        // A new pair for each row, so no setting carries over from the row before.
        Pair p;
        p.child->setAnchors(k.anchorMin, k.anchorMax);
        p.child->setPivot(k.pivot);
        p.child->setSizeDelta(k.sizeDelta);
        p.child->setAnchoredPosition(k.anchoredPosition);
        expectRect(p.child->worldRect(), k.world, k.what);
    }
}

TEST(RenderRect, EdgeInsetsOffsetsAndSizes) {
    Pair p;
    // Each call fixes one axis only. Measured down from the top edge, y = 500 - 30 - 100 = 370;
    // the left inset gives x = 40 directly.
    p.child->setInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 100);
    p.child->setInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 40, 200);
    expectRect(p.child->worldRect(), {40, 370, 200, 100}, "top-left inset");

    p.child->stretchToParent();
    // Offsets run from the anchored corners to the rect's corners, so an inset at the top right is
    // negative: width = 1000 - 30 - 10 = 960, height = 500 - 40 - 20 = 440.
    p.child->setOffsetMin({10, 20});
    p.child->setOffsetMax({-30, -40});
    expectRect(p.child->worldRect(), {10, 20, 960, 440}, "offsets");
    EXPECT_NEAR(p.child->offsetMin().x, 10, 1e-4);
    EXPECT_NEAR(p.child->offsetMax().y, -40, 1e-4);

    // The anchors stay stretched, so the width is reached through sizeDelta: 300 - 1000 = -700.
    p.child->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(p.child->rect().width, 300, 1e-3);
    EXPECT_NEAR(p.child->sizeDelta().x, -700, 1e-3);
}

TEST(RenderRect, ChildrenFollowWhenTheParentRectChanges) {
    Pair p;
    // Pins the child's bottom-right corner to that of the parent, so it has to move when only the
    // parent's width changes.
    p.child->setAnchors({1, 0}, {1, 0});
    p.child->setPivot({1, 0});
    p.child->setSizeDelta({100, 100});
    auto* grandchild = rt(GameObject::createWith<RectTransform>("grandchild"));
    grandchild->setParent(p.child, false);
    grandchild->stretchToParent();

    // The parent keeps its centre at x = 500 and now spans 200 to 800, which puts the child at 800
    // - 100 = 700. Nothing is set on the child or grandchild after this, so the new rects must
    // follow from the parent alone.
    p.parent->setSizeDelta({600, 500});  // right edge moves from 1000 to 800
    expectRect(p.child->worldRect(), {700, 0, 100, 100}, "child");
    expectRect(grandchild->worldRect(), {700, 0, 100, 100}, "grandchild");
}

TEST(RenderRect, MovingTheTransformMovesTheAnchoredPosition) {
    Pair p;
    p.child->setAnchors({0, 0}, {0, 0});
    p.child->setAnchoredPosition({100, 100});
    Vector3 local = p.child->localPosition();
    // Only the difference matters here: local and anchored positions have different origins, but a
    // move of (5, -5) must change both equally.
    p.child->setLocalPosition(local + Vector3(5, -5, 0));
    EXPECT_NEAR(p.child->anchoredPosition().x, 105, 1e-4);
    EXPECT_NEAR(p.child->anchoredPosition().y, 95, 1e-4);
}

TEST(RenderRect, RotatedRectHitsByItsShape) {
    Pair p;
    p.child->setSizeDelta({200, 20});
    // The 200x20 bar now covers x 490 to 510 and y 150 to 350. The point (590, 250) lies inside
    // the unrotated bar, so a test that ignored rotation would wrongly hit it.
    p.child->setLocalEulerAngles({0, 0, 90});
    // Turned upright around the parent centre (500, 250).
    EXPECT_TRUE(p.child->containsWorldPoint({500, 340}));
    EXPECT_FALSE(p.child->containsWorldPoint({590, 250}));
    p.child->setLocalScale({0, 0, 1});
    EXPECT_FALSE(p.child->containsWorldPoint({500, 250}));  // scaled away: no hit, no crash
}

TEST(RenderRect, ScalerBlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vector2 screen, reference;
        float match, expected;
    };
    // The blend is done on the logarithms of the two ratios. With ratios 1 and 1920/1080 = 1.778
    // and a match of 0.5 it gives sqrt(1.778) = 1.333, where a plain average would give 1.389. A
    // zero reference side or a NaN match must fall back to 1.
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}, 0, 1},
        {{540, 960}, {1080, 1920}, 0.5f, 0.5f},
        {{1080, 1920}, {720, 1280}, 0, 1.5f},
        {{1080, 1920}, {1080, 1080}, 1, 1920.f / 1080.f},
        {{1080, 1920}, {1080, 1080}, 0.5f, std::sqrt(1920.f / 1080.f)},
        {{1080, 1920}, {0, 1080}, 0.5f, 1},  // broken reference
        {{1080, 1920}, {1080, 1920}, std::nanf(""), 1},
    };
    ui::CanvasScaler scaler;
    for (const Case& k : cases) {
        scaler.referenceResolution = k.reference;
        scaler.matchWidthOrHeight = k.match;
        EXPECT_NEAR(scaler.computeScaleFactor(k.screen), k.expected, 1e-4)
            << k.screen.x << "x" << k.screen.y << " ref " << k.reference.x << "x" << k.reference.y;
    }
}

TEST(RenderRect, RootCanvasFitsTheScreenAndKeepsLastGoodSize) {
    App app;
    auto screen = std::make_shared<Screen>();
    app.setService(screen);
    int changes = 0;
    // Counts accepted changes only. The clipped safe area and the final resize make 2; the two
    // refused calls must not notify.
    screen->changed.subscribe([&] { ++changes; });
    auto* go = GameObject::createWith<RectTransform>("Canvas");
    // The reference is set before the canvas is added, because the scale is read below without a
    // refresh. 1080 / 540 = 2, so the canvas is 540 units wide but covers 1080 in world space.
    go->addComponent<ui::CanvasScaler>()->referenceResolution = {540, 960};
    auto* canvas = go->addComponent<ui::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    EXPECT_NEAR(rt(go)->rect().width, 540, 1e-3);
    expectRect(rt(go)->worldRect(), {0, 0, 1080, 1920}, "canvas covers the screen");

    EXPECT_FALSE(screen->setSize({0, 0}));  // minimised
    EXPECT_EQ(screen->size(), Vector2(1080, 1920));
    // Clipped rather than refused, as part of it is on the screen: the height becomes 1920 - 100 =
    // 1820. The rect further down starts at x = 2000, wholly outside, and is refused.
    EXPECT_TRUE(screen->setSafeArea({0, 100, 1080, 5000}));
    expectRect(screen->safeArea(), {0, 100, 1080, 1820}, "safe area clipped to the screen");
    EXPECT_FALSE(screen->setSafeArea({2000, 0, 10, 10}));
    EXPECT_TRUE(screen->setSize({1080, 2160}));
    EXPECT_EQ(changes, 2);
    // The width is unchanged, so the scale stays 2 and the new height is 2160 / 2 = 1080 units.
    canvas->refresh();
    EXPECT_NEAR(rt(go)->rect().height, 1080, 1e-3);
}

TEST(RenderRect, DrawOrderCarriesGroupStateForTouches) {
    App app;
    app.setService(std::make_shared<Screen>());
    auto* go = GameObject::createWith<RectTransform>("Canvas");
    go->addComponent<ui::Canvas>();
    auto make = [&](const char* name, Transform* parent) {
        auto* o = GameObject::createWith<RectTransform>(name);
        o->transform()->setParent(parent, false);
        o->addComponent<ui::Image>();
        return o;
    };
    auto* panel = make("panel", go->transform());
    // The group sits on the panel, so its flags must reach the button below it but not "later",
    // which is a sibling.
    auto* group = panel->addComponent<ui::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    make("button", panel->transform());
    make("later", go->transform());
    make("hidden", go->transform())->setActive(false);

    // A parent comes before its children and siblings keep their creation order; the inactive
    // object yields no item, which leaves three.
    auto items = ui::FrameRenderer::collect();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->name(), "panel");
    EXPECT_EQ(items[1].graphic->name(), "button");
    EXPECT_EQ(items[2].graphic->name(), "later");
    EXPECT_FALSE(items[1].blocksRaycasts);
    EXPECT_FALSE(items[1].interactable);
    EXPECT_TRUE(items[2].blocksRaycasts);
}

TEST(RenderRect, UiTweensDriveRectAndColour) {
    App app;
    auto* go = GameObject::createWith<RectTransform>("moving");
    auto* img = go->addComponent<ui::Image>();
    ui::doAnchorPos(rt(go), {100, 50}, 1.f);
    ui::doFade(img, 0.f, 1.f);
    // Runs past the one-second tweens, so both must have stopped exactly on their end values.
    app.runFor(1.1);
    EXPECT_NEAR(rt(go)->anchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(img->color.a, 0, 1e-3);
}

/*
 * Plays touches into a small scene and checks which buttons click, which tint they show and
 * whether a scroll view moves instead. A click needs a press and a release on the same button by
 * the same finger, and inside a scroll view the finger must also stay under the drag threshold.
 * Clicks are read from a counter that the scene hands out with the button.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "input_scene.h"

using namespace engine;
using namespace engine::ui;
using input_test::rt;
using input_test::Scene;

TEST(InputPointer, ClickOrDragDependsOnTheThreshold) {
    // A button inside a scroll view: a short wobble still clicks, a real drag scrolls instead.
    struct Case {
        const char* what;
        bool inScrollView;
        Vector2 to;
        int clicks;
        bool scrolled;
    };
    const Case cases[] = {
        {"still tap", true, {540, 960}, 1, false},
        {"wobble under the threshold", true, {540, 972}, 1, false},
        {"drag past the threshold", true, {540, 1060}, 0, true},
        {"plain button: a move that stays on it clicks", false, {600, 960}, 1, false},
        {"plain button: lifted off it", false, {540, 1500}, 0, false},
    };
    for (const Case& c : cases) {
        Scene s;
        Canvas* canvas = s.canvas();
        Component* parent = canvas;
        ScrollRect* scroll = nullptr;
        RectTransform* content = nullptr;
        if (c.inScrollView) {
            auto* view = s.image(canvas, {540, 960}, {1080, 800}, "View");
            scroll = view->gameObject()->addComponent<ScrollRect>();
            auto* contentGo = s.rect(view, {540, 400}, {1080, 3000}, "Content");
            content = rt(contentGo);
            content->setAnchors({0, 1}, {1, 1});
            // The content hangs from the top of the view, so position 0 is its rest and a y other
            // than 0 means that it was scrolled.
            content->setPivot({0.5f, 1});
            content->setSizeDelta({0, 3000});
            content->setAnchoredPosition({0, 0});
            scroll->content = content;
            scroll->horizontal = false;
            // Without inertia the content does not glide on after the release, so the check sees
            // the drag alone.
            scroll->inertia = false;
            parent = contentGo->transform();
        }
        // The view's top edge is at 960 + 400 = 1360, and 400 below it is 960, the point that gets
        // pressed. This holds because the button is anchored to the content's top left corner
        // below.
        Vector2 local = c.inScrollView ? Vector2(540, -400) : Vector2(540, 960);
        auto b = s.button(parent, local, {400, 200});
        if (c.inScrollView) rt(b.image->gameObject())->setAnchors({0, 1}, {0, 1});
        // The plain button covers x 340 to 740 and y 860 to 1060, so a release at (600, 960) is on
        // it and one at (540, 1500) is not.
        s.drag({540, 960}, c.to);
        EXPECT_EQ(*b.clicks, c.clicks) << c.what;
        if (scroll) {
            EXPECT_EQ(content->anchoredPosition().y != 0.f, c.scrolled) << c.what;
        }
    }
}

TEST(InputPointer, DisabledButtonsDoNotClickAndShowTheDisabledTint) {
    struct Case {
        const char* what;
        bool interactable, groupInteractable, enabled;
    };
    const Case cases[] = {
        {"own switch off", false, true, true},
        {"group above not interactable", true, false, true},
        {"component disabled", true, true, false},
    };
    for (const Case& c : cases) {
        Scene s;
        Canvas* canvas = s.canvas();
        auto* panel = s.rect(canvas, {540, 960}, {1080, 1920}, "Panel");
        panel->addComponent<CanvasGroup>()->interactable = c.groupInteractable;
        auto b = s.button(panel->transform(), {540, 960}, {400, 200});
        b.button->interactable = c.interactable;
        b.button->setEnabled(c.enabled);
        s.tap({540, 960});
        // A press made from code has to be refused just like the tap.
        b.button->press();
        EXPECT_EQ(*b.clicks, 0) << c.what;
        if (c.enabled) {
            EXPECT_EQ(b.image->tint(), b.button->colors.disabledColor) << c.what;
        }
    }
}

TEST(InputPointer, PressedTintWhileHeldAndBackAfter) {
    Scene s;
    auto b = s.button(s.canvas(), {540, 960}, {400, 200});
    s.touch(0, TouchPhase::Began, {540, 960});
    s.touch(0, TouchPhase::Stationary, {540, 960});
    EXPECT_EQ(b.image->tint(), b.button->colors.pressedColor);
    s.touch(0, TouchPhase::Ended, {540, 960});
    EXPECT_EQ(b.image->tint(), b.button->colors.normalColor);
    EXPECT_EQ(*b.clicks, 1);
}

TEST(InputPointer, TwoFingersAreTwoPointers) {
    Scene s;
    Canvas* canvas = s.canvas();
    auto left = s.button(canvas, {200, 960}, {300, 200});
    auto right = s.button(canvas, {880, 960}, {300, 200});
    s.input.touch(0, TouchPhase::Began, 200, 960);
    s.input.touch(1, TouchPhase::Began, 880, 960);
    // Both touches are queued before the one step, so they arrive in the same frame.
    s.app.step();
    EXPECT_EQ(s.events->pointerCount(), 2);
    s.input.touch(1, TouchPhase::Ended, 880, 960);
    s.input.touch(0, TouchPhase::Ended, 880, 960);  // slid onto the other button: no click
    s.app.step();
    EXPECT_EQ(*left.clicks, 0);
    // The one click comes from the button's own finger; the finger that slid over began its press
    // elsewhere and adds nothing.
    EXPECT_EQ(*right.clicks, 1);
}

TEST(InputPointer, AButtonDestroyedByItsOwnClickIsSafe) {
    Scene s;
    auto b = s.button(s.canvas(), {540, 960}, {400, 200});
    GameObject* go = b.button->gameObject();
    // The handler destroys the button while its click is still being handled, and the second tap
    // then finds nothing to click. The counter is read after that, so it must not live inside the
    // button.
    b.button->onClick.subscribe([go] { destroy(go); });
    s.tap({540, 960});
    s.tap({540, 960});
    EXPECT_EQ(*b.clicks, 1);
}

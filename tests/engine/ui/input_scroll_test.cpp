#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollRect.h"
#include "input_scene.h"

using namespace engine;
using namespace engine::ui;
using input_test::rt;
using input_test::Scene;

namespace {

// A vertical scroll view 1080x800 (screen y 560..1360) over content of the given height.
struct View {
    ScrollRect* scroll;
    RectTransform* content;
};

View makeView(Scene& s, float contentHeight, ScrollRect::MovementType type) {
    auto* view = s.image(s.canvas(), {540, 960}, {1080, 800}, "View");
    View v{view->gameObject()->addComponent<ScrollRect>(), nullptr};
    v.content = rt(s.rect(view, {0, 0}, {0, 0}, "Content"));
    v.content->setAnchors({0, 1}, {1, 1});
    v.content->setPivot({0.5f, 1});
    v.content->setSizeDelta({0, contentHeight});
    v.content->setAnchoredPosition({0, 0});
    v.scroll->content = v.content;
    v.scroll->horizontal = false;
    v.scroll->movementType = type;
    v.scroll->inertia = false;
    return v;
}

}  // namespace

TEST(InputScroll, ContentStopsOrSpringsBackAtItsEnds) {
    struct Case {
        const char* what;
        ScrollRect::MovementType type;
        float dragBy;      // finger travel, up is positive
        float whileHeld;   // content y while still held (<0: just above the end, checked loosely)
        float afterwards;  // content y once settled
    };
    const float end = 3000 - 800;
    const Case cases[] = {
        {"clamped past the bottom end", ScrollRect::MovementType::Clamped, 3000, end, end},
        {"clamped past the top end", ScrollRect::MovementType::Clamped, -600, 0, 0},
        {"elastic past the bottom end", ScrollRect::MovementType::Elastic, 3000, -1, end},
        {"elastic past the top end", ScrollRect::MovementType::Elastic, -600, -1, 0},
        {"inside the range", ScrollRect::MovementType::Elastic, 520, 500, 500},
    };
    for (const Case& c : cases) {
        Scene s;
        View v = makeView(s, 3000, c.type);
        // Steps of the drag threshold, so the drag starts after exactly one of them.
        s.drag({540, 700}, {540, 700 + c.dragBy}, int(std::abs(c.dragBy) / 20), false);
        float held = v.content->anchoredPosition().y;
        if (c.whileHeld >= 0) {
            EXPECT_NEAR(held, c.whileHeld, 1e-2) << c.what;
        } else {
            // Rubber band: past the end, but by less than the finger went past it.
            float target = c.afterwards, raw = c.dragBy - 20;
            EXPECT_GT(std::abs(held - target), 1.f) << c.what;
            EXPECT_LT(std::abs(held - target), std::abs(raw - target)) << c.what;
        }
        s.touch(0, TouchPhase::Ended, {540, 700 + c.dragBy});
        s.app.runFrames(120);
        EXPECT_NEAR(v.content->anchoredPosition().y, c.afterwards, 0.5f) << c.what;
        EXPECT_EQ(v.scroll->velocity(), Vector2(0, 0)) << c.what;
    }
}

TEST(InputScroll, InertiaSlowsByTheDecelerationRate) {
    Scene s;
    View v = makeView(s, 1e6f, ScrollRect::MovementType::Clamped);
    v.scroll->inertia = true;
    v.scroll->setVelocity({0, 1000});
    for (int i = 0; i < 60; ++i) v.scroll->step(1.f / 60.f);
    EXPECT_NEAR(v.scroll->velocity().y, 135.f, 0.5f);
    float at = v.content->anchoredPosition().y;
    EXPECT_GT(at, 135.f);
    EXPECT_LT(at, 1000.f);
    for (int i = 0; i < 600; ++i) v.scroll->step(1.f / 60.f);
    EXPECT_EQ(v.scroll->velocity().y, 0.f);

    // A finger going down stops the coasting.
    v.scroll->setVelocity({0, 1000});
    s.touch(0, TouchPhase::Began, {540, 960});
    EXPECT_EQ(v.scroll->velocity().y, 0.f);
}

TEST(InputScroll, NormalizedPosition) {
    Scene s;
    View v = makeView(s, 3000, ScrollRect::MovementType::Clamped);
    std::vector<Vector2> seen;
    v.scroll->onValueChanged.subscribe([&seen](Vector2 p) { seen.push_back(p); });
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1.f, 1e-4);  // at the top
    struct Case {
        float normalized, contentY;
    } cases[] = {{0, 2200}, {0.5f, 1100}, {1, 0}, {0.25f, 1650}};
    for (auto c : cases) {
        v.scroll->setVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(v.content->anchoredPosition().y, c.contentY, 1e-2);
        EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), c.normalized, 1e-4);
    }
    s.app.step();
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, 0.25f, 1e-4);
    // Content shorter than the view cannot scroll.
    v.content->setSizeDelta({0, 300});
    v.scroll->setVerticalNormalizedPosition(0.f);
    s.app.step();
    EXPECT_NEAR(v.content->anchoredPosition().y, 0.f, 1e-2);
}

TEST(InputScroll, RecyclingListKeepsOnlyVisibleRowsAndBindsTheirIndices) {
    Scene s;
    View v = makeView(s, 0, ScrollRect::MovementType::Clamped);
    auto* list = v.scroll->gameObject()->addComponent<RecyclingList>();
    std::map<GameObject*, int> bound;
    int binds = 0;
    list->rowHeight = 100;
    list->rowFactory = [] { return GameObject::createWith<RectTransform>("Row"); };
    list->bindRow = [&](GameObject* row, int index) {
        bound[row] = index;
        ++binds;
    };
    list->setItemCount(10000);
    s.app.step();
    EXPECT_EQ(list->visibleRange(), std::make_pair(0, 7));
    EXPECT_EQ(list->rowsAlive(), 8);

    auto check = [&](const char* where) {
        auto [first, last] = list->visibleRange();
        ASSERT_EQ(list->rowsAlive(), last - first + 1) << where;
        for (int i = first; i <= last; ++i) {
            GameObject* row = list->rowAt(i);
            ASSERT_NE(row, nullptr) << where << " " << i;
            EXPECT_EQ(bound[row], i) << where;
            EXPECT_NEAR(rt(row)->anchoredPosition().y, -100.f * i, 1e-2) << where;
            EXPECT_TRUE(row->activeSelf()) << where;
        }
    };
    // Through the whole list in uneven steps.
    for (float off = 0; off <= 1e6f - 800; off += 357) {
        v.content->setAnchoredPosition({0, off});
        list->refresh();
        check("scrolling");
        if (HasFatalFailure()) return;
    }
    EXPECT_LE(list->rowsCreated(), 9);  // 8 in view, 9 when a row is cut at both edges

    list->jumpToIndex(5000);
    EXPECT_EQ(list->visibleRange().first, 5000);
    check("jump");
    list->jumpToIndex(20000);  // clamped to the end
    EXPECT_EQ(list->visibleRange(), std::make_pair(9992, 9999));
    check("end");

    // A drag moves the list and rows follow within the frame.
    list->jumpToIndex(0);
    s.drag({540, 700}, {540, 1300}, 6);
    EXPECT_GT(list->visibleRange().first, 4);
    check("drag");

    list->setItemCount(3);
    EXPECT_EQ(list->visibleRange(), std::make_pair(0, 2));
    EXPECT_EQ(list->rowsAlive(), 3);
    check("shrunk");
    list->setItemCount(0);
    EXPECT_EQ(list->rowsAlive(), 0);
    EXPECT_LE(list->rowsCreated(), 9);
}

TEST(InputScroll, RecyclingListWithABrokenTemplateStaysEmpty) {
    Scene s;
    View v = makeView(s, 0, ScrollRect::MovementType::Clamped);
    auto* list = v.scroll->gameObject()->addComponent<RecyclingList>();
    int calls = 0;
    list->rowFactory = [&calls]() -> GameObject* {
        ++calls;
        return nullptr;
    };
    list->setItemCount(50);
    s.app.runFrames(3);
    EXPECT_EQ(list->rowsAlive(), 0);
    EXPECT_EQ(calls, 1);  // logged once, not retried every frame
}

// The mouse wheel scrolls the view under the pointer, a notch at a time, and stops at the ends;
// a wheel over nothing that scrolls moves nothing.
TEST(InputScroll, TheWheelScrollsTheViewUnderThePointer) {
    struct Case {
        const char* what;
        float startY;   // content y before
        float notches;  // > 0 up the page
        Vector2 at;     // the pointer
        float after;    // content y after
    };
    const float step = ScrollRect{}.scrollSensitivity;
    const float end = 3000 - 800;
    const Case cases[] = {
        {"two notches down the page", 0, -2, {540, 960}, 2 * step},
        {"one notch back up", 2 * step, 1, {540, 960}, step},
        {"up at the top stays there", 0, 3, {540, 960}, 0},
        {"down past the end stops at it", end - 10, -4, {540, 960}, end},
        {"over a button in the content", 0, -1, {540, 1200}, step},
        {"outside the view", 0, -2, {540, 1600}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        View v = makeView(s, 3000, ScrollRect::MovementType::Elastic);
        s.button(v.content, {0, -240}, {400, 200}, "RowButton");  // a child that takes taps
        v.content->setAnchoredPosition({0, c.startY});
        s.app.step();
        s.input.wheel(c.at.x, c.at.y, c.notches);
        s.app.step();
        s.app.step();
        EXPECT_NEAR(v.content->anchoredPosition().y, c.after, 0.5f);
    }
}

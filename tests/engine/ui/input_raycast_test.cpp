/*
 * Checks who receives a pointer at a given screen point, partly through whole taps and partly
 * through the static ray queries of EventSystem. The tap tests build a fresh headless scene, press
 * and lift a finger, then read the click counter that the scene's button builder hands back. The
 * query test skips touches and looks at the hit list itself, whose order depends on canvas sorting
 * order first and sibling order second. The last test changes the event system's enabled state
 * between press and release, so its steps only make sense in the order written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "input_scene.h"

using namespace engine;
using namespace engine::ui;
using input_test::Scene;

TEST(InputRaycast, OverlaysGroupsAndTheSwitchDecideWhoGetsTheTap) {
    // A button under a full-screen overlay canvas; each case changes one thing.
    struct Case {
        const char* what;
        std::function<void(Scene&, ui::Image* overlay, CanvasGroup* group)> setup;
        int buttonClicks;
    };
    const Case cases[] = {
        {"an overlay blocks the button under it", [](Scene&, ui::Image*, CanvasGroup*) {}, 0},
        {"a group that does not block lets it through", [](Scene&, ui::Image*, CanvasGroup* g) { g->blocksRaycasts = false; }, 1},
        {"a picture that is no raycast target lets it through", [](Scene&, ui::Image* o, CanvasGroup*) { o->raycastTarget = false; }, 1},
        {"a hidden overlay lets it through", [](Scene&, ui::Image* o, CanvasGroup*) { o->gameObject()->setActive(false); }, 1},
        {"a transparent group still blocks", [](Scene&, ui::Image*, CanvasGroup* g) { g->alpha = 0.f; }, 0},
        {"the switch off stops all input",
         [](Scene& s, ui::Image* o, CanvasGroup*) {
             o->gameObject()->setActive(false);
             s.events->setEnabled(false);
         },
         0},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps a hidden overlay or a disabled event system from leaking
        // into the next one.
        Scene s;
        Canvas* under = s.canvas(0, "Under");
        auto button = s.button(under, {540, 960}, {300, 120});
        Canvas* over = s.canvas(10, "Overlay");
        auto* group = over->gameObject()->addComponent<CanvasGroup>();
        // The overlay is centred on the button and covers the full 1080x1920, so the tap point
        // lies inside both and only the case's change decides the winner.
        ui::Image* overlay = s.image(over, {540, 960}, {1080, 1920}, "Dim");
        c.setup(s, overlay, group);
        s.tap({540, 960});
        EXPECT_EQ(*button.clicks, c.buttonClicks) << c.what;
    }
}

TEST(InputRaycast, HitsComeFrontToBack) {
    Scene s;
    Canvas* back = s.canvas(0, "Back");
    Canvas* front = s.canvas(5, "Front");
    s.image(back, {500, 500}, {400, 400}, "backImage");
    ui::Image* first = s.image(front, {500, 500}, {400, 400}, "frontFirst");
    ui::Image* later = s.image(front, {500, 500}, {400, 400}, "frontLater");
    s.image(front, {900, 900}, {50, 50}, "elsewhere");

    auto hits = EventSystem::raycastAll({500, 500});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, later->gameObject());  // later siblings draw on top
    EXPECT_EQ(hits[1].gameObject, first->gameObject());
    EXPECT_EQ(hits[2].gameObject->name(), "backImage");
    // The 400-wide images start at 300 and the small one at 875, so (10, 10) is over no image; the
    // canvases themselves do not count as hits.
    EXPECT_EQ(EventSystem::raycast({10, 10}), nullptr);

    // A higher sorting order moves the whole canvas in front.
    back->sortingOrder = 9;
    EXPECT_EQ(EventSystem::raycast({500, 500})->name(), "backImage");
}

TEST(InputRaycast, SwitchingOffMidPressLetsGoWithoutAClick) {
    Scene s;
    auto b = s.button(s.canvas(), {540, 960}, {300, 120});
    s.touch(0, TouchPhase::Began, {540, 960});
    EXPECT_TRUE(b.button->isPressed());
    s.events->setEnabled(false);  // the touch guard
    // No frame runs between the switch and this check, so the press has to be released inside
    // setEnabled itself.
    EXPECT_FALSE(b.button->isPressed());
    s.touch(0, TouchPhase::Ended, {540, 960});
    s.events->setEnabled(true);
    EXPECT_EQ(*b.clicks, 0);
    // A full tap after switching back on shows that the interrupted press left nothing behind that
    // would swallow or double the next click.
    s.tap({540, 960});
    EXPECT_EQ(*b.clicks, 1);
    EXPECT_EQ(EventSystem::current(), s.events);
}

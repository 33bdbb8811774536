/*
 * Checks that a loading screen turns load progress and elapsed time into a bar width and a label,
 * and that it ends in the Main scene. The fixture's pointers start null, so a test calls make()
 * before anything else. The mapping is first checked directly through FillWidth and LabelText,
 * then frame by frame with progress written into the load operation, and last with a load that
 * really finishes.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/LoadingScreen.h"
#include "tests/support/GameTest.h"

namespace {

using engine::GameObject;

struct BootLoading : GameTest {
    LoadingScreen* screen = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* text = nullptr;

    void make(bool withText = true) {
        auto* go = GameObject::createWith<engine::RectTransform>("Boot");
        screen = go->addComponent<LoadingScreen>();
        auto* fillGo = GameObject::createWith<engine::RectTransform>("Fill");
        fillGo->transform()->setParent(go->transform(), false);
        fill = fillGo->addComponent<engine::ui::Image>();
        // A width of 10 is none of the drawn widths, so a later match proves the screen set it.
        // The height of 46 must survive, as only the width follows progress.
        static_cast<engine::RectTransform*>(fillGo->transform())->setSizeDelta({10.f, 46.f});
        screen->fill = fill;
        if (withText) {
            text = go->addComponent<engine::ui::Text>();
            screen->percentText = text;
        }
    }
    float width() const { return static_cast<engine::RectTransform*>(fill->transform())->sizeDelta().x; }
    float height() const { return static_cast<engine::RectTransform*>(fill->transform())->sizeDelta().y; }
};

TEST_F(BootLoading, BarAndLabelFollowProgressAndTime) {
    make();
    LoadingScreen& s = *screen;
    EXPECT_FLOAT_EQ(s.FillWidth(0.f), 76.86f);
    EXPECT_FLOAT_EQ(s.FillWidth(1.f), 634.32f);
    // Halfway is 76.86 + 0.5 * (634.32 - 76.86) = 355.59, so an empty bar still has some width.
    EXPECT_NEAR(s.FillWidth(0.5f), 355.59f, 1e-3);

    const std::string hint = "Bật mạng để tải bài hát mới...";
    struct Row {
        float progress, elapsed;
        std::string text;
    } rows[] = {
        {0.f, 0.f, "0%"},
        {0.375f, 1.f, "37%"},
        {0.999f, 2.f, "99%"},
        {1.f, 3.f, "100%"},
        {0.75f, 4.9f, "75%"},       // past half, but not yet 5 s on screen
        {0.5f, 9.f, "50%"},         // half is not past half
        {0.75f, 5.5f, hint + "10s"},
        {0.75f, 14.2f, hint + "1s"},
        {0.75f, 15.f, hint + "0s"},
        {0.75f, 60.f, hint + "0s"},
        {0.25f, 60.f, "25%"},
    };
    // Percentages are cut, not rounded: 0.999 gives 99%. The countdown fits 15 minus the elapsed
    // seconds, rounded up and held at 0: at 5.5 s, 9.5 remain and show as 10s; at 14.2 s, 0.8
    // shows as 1s.
    for (const Row& r : rows) EXPECT_EQ(s.LabelText(r.progress, r.elapsed), r.text) << r.progress << " @ " << r.elapsed;
}

TEST_F(BootLoading, EachFrameDrawsTheLoadOfMain) {
    // No "Main" is registered, so the load never finishes and the test sets its progress.
    make();
    step();
    // The operation exists only once the first frame has run; stopping here avoids following an
    // empty pointer below.
    ASSERT_TRUE(screen->loadOperation);
    EXPECT_EQ(screen->loadOperation->scene, "Main");
    EXPECT_NEAR(width(), 76.86f, 1e-3);
    EXPECT_FLOAT_EQ(height(), 46.f);
    EXPECT_EQ(text->text, "0%");

    screen->loadOperation->progress = 0.75f;
    step();
    // Works out to 494.955. The label still shows the percentage because only two frames have
    // passed.
    EXPECT_NEAR(width(), 76.86f + 0.75f * (634.32f - 76.86f), 1e-3);
    EXPECT_EQ(text->text, "75%");

    // Seconds since the screen started, summed from frame times.
    runFor(5.6);
    EXPECT_GT(screen->elapsedTime, 5.5f);
    EXPECT_EQ(text->text, "Bật mạng để tải bài hát mới...10s");
    runFor(20.0);
    EXPECT_EQ(text->text, "Bật mạng để tải bài hát mới...0s");
}

TEST_F(BootLoading, WithoutATextOnlyTheBarMoves) {
    make(false);
    step();
    screen->loadOperation->progress = 1.f;
    // Six seconds runs past the 5 s mark where the label would change, so the missing text is met
    // there too.
    runFor(6.0);
    EXPECT_NEAR(width(), 634.32f, 1e-3);
}

TEST_F(BootLoading, ProgressEndsInMain) {
    bool built = false;
    // Registered before the first frame so that the load can finish. The 2 s limit turns a stuck
    // load into a failure.
    app().scenes().registerScene("Main", [&] { built = true; });
    make();
    ASSERT_TRUE(runUntil([&] { return built; }, 2.0));
    EXPECT_EQ(app().scenes().activeSceneName(), "Main");
}

}  // namespace

/*
 * Runs small motion and widget components on bare objects and compares position, scale, size and
 * colour with values worked out by hand. Where settings must be in place before a component
 * starts, the object is made inactive, filled in and only then activated. One-off motions are
 * checked at their start and after their end, endless ones by range or at sample times with a
 * tolerance. The progress bar test also covers a value saved under the object's name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/motion/MovingLoop.h"
#include "framework/motion/MovingLopUI.h"
#include "framework/motion/RotationLoop.h"
#include "framework/motion/ScaleInOut.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/motion/ShowAnimationTranform.h"
#include "framework/widgets/ProgressBar.h"
#include "framework/widgets/TabHeader.h"
#include "tests/framework/ScreenFixture.h"

using namespace engine;

namespace {

using AnimTest = ScreenTest;
using Type = ShowAnimation::ShowAnimType;

// The cast is unchecked, so it is valid only for objects made with createWith<RectTransform>; on a
// plain object the behaviour would be undefined.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

TEST_F(AnimTest, ShowTypesHideThenReturnToTheStartPose) {
    struct Case {
        Type type;
        Vector2 hiddenPos;
        float hiddenScale;
    };
    const Vector2 p{100, 200};
    // Moving types hide 3000 units away along one axis: from the bottom, 200 - 3000 = -2800; from
    // the right, 100 + 3000 = 3100. Zooms and the shake stay at p, and only the zooms change the
    // scale.
    for (const Case& c : {Case{Type::ZOOM_IN, p, 5}, Case{Type::ZOOM_OUT, p, 0}, Case{Type::SHAKE, p, 1},
                          Case{Type::MOVE_FROM_BOTTOM, {100, -2800}, 1}, Case{Type::MOVE_FROM_TOP, {100, 3200}, 1},
                          Case{Type::MOVE_FROM_LEFT, {-2900, 200}, 1}, Case{Type::MOVE_FROM_RIGHT, {3100, 200}, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = GameObject::createWith<RectTransform>("Panel");
        go->setActive(false);
        rectOf(go)->setAnchoredPosition(p);
        auto* show = go->addComponent<ShowAnimation>();
        show->showAnimType = c.type;
        // Activated only after the pose and type are set, since the component takes its start pose
        // from the object. The hidden pose is checked without a step, so it must apply at once.
        go->setActive(true);
        EXPECT_EQ(rectOf(go)->anchoredPosition(), c.hiddenPos);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.hiddenScale);
        runFor(0.55);
        EXPECT_NEAR(rectOf(go)->anchoredPosition().x, p.x, 1e-3);
        EXPECT_NEAR(rectOf(go)->anchoredPosition().y, p.y, 1e-3);
        EXPECT_NEAR(go->transform()->localScale().x, 1.f, 1e-4);
        // Deactivating puts the hidden pose back, so the next activation does not begin from the
        // shown one.
        go->setActive(false);  // hidden again at once
        EXPECT_EQ(rectOf(go)->anchoredPosition(), c.hiddenPos);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.hiddenScale);
        destroy(go);
    }
}

TEST_F(AnimTest, UnknownShowTypeDoesNothing) {
    GameObject* go = GameObject::createWith<RectTransform>("Panel");
    go->setActive(false);
    rectOf(go)->setAnchoredPosition({5, 6});
    // 9 stands for a type the component does not handle; the pose must then stay untouched, both
    // at activation and later.
    go->addComponent<ShowAnimation>()->showAnimType = static_cast<Type>(9);
    go->setActive(true);
    runFor(0.2);
    EXPECT_EQ(rectOf(go)->anchoredPosition(), Vector2(5, 6));
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(AnimTest, TransformShowMovesXYAndKeepsZ) {
    GameObject* go = GameObject::create("Thing");
    go->setActive(false);
    go->transform()->setLocalPosition({1, 2, 7});
    go->addComponent<ShowAnimationTranform>()->showAnimType = ShowAnimationTranform::ShowAnimType::MOVE_FROM_LEFT;
    go->setActive(true);
    // x is 1 - 3000 = -2999, while y and z keep their start values.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-2999, 2, 7));
    runFor(0.55);
    EXPECT_NEAR(go->transform()->localPosition().x, 1.f, 1e-3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 7.f);
}

TEST_F(AnimTest, SwaysStayInRangeAndAStillSwayIsNoNumberTrouble) {
    GameObject* go = GameObject::create("Cloud");
    auto* sway = go->addComponent<MovingLoop>();
    GameObject* ui = GameObject::createWith<RectTransform>("Leaf");
    auto* swayUi = ui->addComponent<MovingLopUI>();
    float lo = 0, hi = 0;
    for (int i = 0; i < 400; ++i) {
        step();
        float x = go->transform()->position().x, u = rectOf(ui)->anchoredPosition().x;
        ASSERT_LE(std::abs(x), 3.f + 1e-4f);
        ASSERT_LE(std::abs(u), 3.f + 1e-4f);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    // Staying within 3 would also hold for an object that never moves, so the sway must come close
    // to both ends.
    EXPECT_LT(lo, -2.5f);
    EXPECT_GT(hi, 2.5f);
    // Only the size of the speed is fixed; its sign is left open.
    EXPECT_EQ(std::abs(sway->speed), 2.f);
    EXPECT_EQ(std::abs(swayUi->speed), 2.f);

    GameObject* still = GameObject::create("Still");
    still->setActive(false);
    still->addComponent<MovingLoop>()->speed = 0;
    still->setActive(true);
    step();
    // A NaN from working with a zero speed would fail this equality. The object then rests at 3,
    // the edge of the sway's range.
    EXPECT_EQ(still->getComponent<MovingLoop>()->phase, 0.f);
    EXPECT_FLOAT_EQ(still->transform()->position().x, 3.f);
}

TEST_F(AnimTest, RotationLoopSpinsAndAZeroPeriodDoesNot) {
    GameObject* go = GameObject::create("Disc");
    go->addComponent<RotationLoop>()->timePerLoop = 4;
    GameObject* bad = GameObject::create("Bad");
    bad->addComponent<RotationLoop>()->timePerLoop = 0;
    runFor(1.0);
    // One second of a 4 s turn is a quarter, 90 degrees; the tolerance covers the frame times not
    // adding up exactly. With a period of 0 the rotation must stay the identity.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.f, 2.f);
    EXPECT_EQ(bad->transform()->localRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(AnimTest, ScaleInOutBreathes) {
    GameObject* go = GameObject::create("Button");
    go->transform()->setLocalScale({2, 2, 2});
    go->addComponent<ScaleInOut>();
    struct At {
        double t;
        float scale;
    };
    double now = 0;
    // From a start scale of 2 the samples give a peak at 2 s, the start scale at 4 s and 6 s, and
    // the peak again at 8 s.
    for (const At& a : {At{2.0, 2.2f}, At{4.0, 2.f}, At{6.0, 2.f}, At{8.0, 2.2f}}) {
        // runFor takes a duration and the table holds absolute times, so only the difference is
        // run.
        runFor(a.t - now);
        now = a.t;
        EXPECT_NEAR(go->transform()->localScale().x, a.scale, 0.02f) << a.t;
    }
}

TEST_F(AnimTest, ProgressBarWidthsAndSaving) {
    GameObject* go = GameObject::createWith<RectTransform>("StarBar");
    go->setActive(false);
    auto* bar = go->addComponent<ProgressBar>();
    GameObject* fill = GameObject::createWith<RectTransform>("Fill");
    bar->progressBar = rectOf(fill);
    bar->isSaveLastValue = true;
    // Stored before activation so that the bar finds it when it starts: 0.5 of the full 1080 gives
    // 540. No saveName is set, so the object's name serves as the key.
    Prefs::current().setFloat("StarBar", 0.5f);
    go->setActive(true);
    step();
    EXPECT_EQ(bar->saveName, "StarBar");
    EXPECT_FLOAT_EQ(rectOf(fill)->sizeDelta().x, 540.f);
    EXPECT_EQ(rectOf(fill)->pivot(), Vector2(0, 0.5f));

    struct Case {
        float value;
        float width;
    };
    // Widths are the value times 1080, held between 60 and 1080, so 0 and -1 give 60 and 2 gives
    // 1080. NaN compares false with everything, so the order of the limits matters in making it
    // end at 60.
    for (const Case& c : {Case{0, 60}, Case{0.5f, 540}, Case{2, 1080}, Case{-1, 60}, Case{NAN, 60}}) {
        bar->UpdateProgressStar(c.value, false);
        EXPECT_FLOAT_EQ(rectOf(fill)->sizeDelta().x, c.width) << c.value;
    }
    bar->UpdateProgressStar(2, true);
    // With true the width moves over time: still short after 1 s, full after 2.05 s. The stored
    // value is the raw 2, not one cut to the bar's range.
    runFor(1.0);
    EXPECT_LT(rectOf(fill)->sizeDelta().x, 1080.f);
    runFor(1.05);
    EXPECT_FLOAT_EQ(rectOf(fill)->sizeDelta().x, 1080.f);
    EXPECT_FLOAT_EQ(Prefs::current().getFloat("StarBar"), 2.f);

    // A floor above the full width must not be undefined: the full width wins.
    bar->minWidth = 2000;
    bar->UpdateProgressStar(0.1f, false);
    EXPECT_FLOAT_EQ(rectOf(fill)->sizeDelta().x, 1080.f);
}

TEST_F(AnimTest, TabHeaderSwitchesLookAndColour) {
    GameObject* go = GameObject::createWith<RectTransform>("Tab");
    auto* tab = go->addComponent<TabHeader>();
    tab->objActive = GameObject::create("On");
    tab->objInActive = GameObject::create("Off");
    GameObject* label = GameObject::createWith<RectTransform>("Label");
    tab->text = label->addComponent<ui::Text>();
    // The colour source is static and shared by all tabs, so it is reset to null further down and
    // does not leak into other tests.
    TabHeader::setMainColorSource([] { return Color(1, 0, 0, 1); });
    step();  // start applies `active` (false)
    EXPECT_FALSE(tab->objActive->activeSelf());
    EXPECT_TRUE(tab->objInActive->activeSelf());
    EXPECT_EQ(tab->text->color, Color::white());
    tab->setActive(true);
    EXPECT_TRUE(tab->objActive->activeSelf());
    EXPECT_FALSE(tab->objInActive->activeSelf());
    EXPECT_EQ(tab->text->color, Color(1, 0, 0, 1));
    TabHeader::setMainColorSource(nullptr);
    tab->text = nullptr;
    tab->setActive(false);  // no label: only the objects switch
    EXPECT_TRUE(tab->objInActive->activeSelf());
}

}  // namespace

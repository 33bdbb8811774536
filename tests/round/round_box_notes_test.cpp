/*
 * Covers what a box does besides moving: handing out notes as a hold advances, resetting after a
 * touch, describing itself in a log, and carrying a pooled score text. Boxes come from the round
 * rig, with gc as the controller that owns the container and the texts. The note tests replace a
 * box's lists with notes that differ in their sub-size alone, the distance along the box at which
 * a hold reaches them.
 */
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/effects/HoveringText.h"
#include "tests/round/round_rig.h"

using namespace round_test;

namespace {

class BoxNotes : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        build({row(30, 0)});
    }
    // A long box whose head sits on the line, with sub-notes and extra notes at these sizes.
    BoxBase* longBoxWith(const std::vector<float>& subSizes, const std::vector<float>& extraSizes) {
        BoxBase* b = boxAt(0.f, 6.f);
        // The notes the box was built with are dropped, so the counts depend on the given sizes
        // alone.
        b->listNotes.clear();
        for (float s : subSizes) b->listNotes.emplace_back(0, 1.f, 0.f, 0.f, 0, s);
        b->listNotesExtra.clear();
        for (float s : extraSizes) b->listNotesExtra.emplace_back(0, 1.f, 0.f, 0.f, 0, s);
        return b;
    }
};

TEST_F(BoxNotes, HeadNotesAndExtraNotesReachedByAHold) {
    BoxBase* b = longBoxWith({0.f, 1.f, 0.f, 3.f}, {0.5f, 2.f, 4.f});
    EXPECT_EQ(b->getListNotesFirst().size(), 2u);  // the two without a sub-size
    EXPECT_EQ(b->getListNotesFirst().size(), 2u);  // asked again: the same, nothing is marked

    b->touchDistance = 1.f;  // the main notes count from where the hit was; the extra ones do not
    struct Step {
        float distance;
        size_t extra;
        size_t main;
    };
    // A note is handed out once the size of the distance reaches it, and just once. At 2 the extra
    // notes 0.5 and 2 are reached; the main ones have 2 - 1 = 1 to go by, which takes in 0, 1 and
    // 0. The same distance again yields none. At -4 the sign is dropped: extra 4 is reached, and
    // main 3 through 4 - 1.
    for (const Step& s : {Step{0.4f, 0, 0}, Step{2.f, 2, 3}, Step{2.f, 0, 0}, Step{-4.f, 1, 1}}) {
        SCOPED_TRACE(s.distance);
        EXPECT_EQ(b->getListNotesTrack2(s.distance).size(), s.extra);
        EXPECT_EQ(b->getListNotes(s.distance).size(), s.main);
    }
}

TEST_F(BoxNotes, ResetClearsTheTouchAndBonusIsNever) {
    // The round is put in play before the box is touched, as the hit below has to be accepted.
    gc->gameState = GameState::PLAYING;
    BoxBase* b = boxAt(0.f, 6.f);
    b->iconObj = engine::GameObject::create("icon");
    ASSERT_TRUE(b->touchedBox(0.3f));
    b->longTouchedBox(1.2f);
    b->touchEnd();
    ASSERT_TRUE(b->isTouched && b->isTouchEnded);
    // Ending the touch hides the icon, so reset() has to show it again along with clearing the
    // touch state.
    EXPECT_FALSE(b->iconObj->activeSelf());
    b->reset();
    EXPECT_FALSE(b->isTouched);
    EXPECT_FALSE(b->isTouchEnded);
    EXPECT_FALSE(b->canTouchLong);
    EXPECT_EQ(b->heldLength, 0.f);
    EXPECT_EQ(b->touchDistance, 0.f);
    EXPECT_TRUE(b->iconObj->activeSelf());
    EXPECT_TRUE(b->touchedBox(0.f));  // it can be hit again
    EXPECT_FALSE(b->isBonus());
}

TEST_F(BoxNotes, LogNamesTheRowTheSideAndTheNotes) {
    BoxBase* b = longBoxWith({0.f, 1.5f}, {});
    b->isOpponent = true;
    const std::string log = b->getLog();
    for (const char* part : {"num: 1\n", "speed: 1\n", "long: True\n", "sizeY: 6\n", "side: opponent\n", "notes: 2",
                             "\n  note_id 0 start_time 0 length 0 subSizeY 0", "subSizeY 1.5"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(log.find(part), std::string::npos) << log;
    }
    // Made without a length, this box is a short one: it logs long as False and has the size 1.6.
    BoxBase* s = boxAt(3.f);
    EXPECT_NE(s->getLog().find("long: False\nsizeY: 1.6\nside: player"), std::string::npos) << s->getLog();
}

TEST_F(BoxNotes, ScoreTextFollowsTheBoxAndGoesBackWithIt) {
    // The template is registered under a name and built on demand, with the text and the hovering
    // part on one object.
    engine::Resources::current().registerPrefab("BoxNumTxt", [] {
        auto* go = engine::GameObject::createWith<engine::RectTransform>("BoxNumTxt");
        auto* hovering = go->addComponent<HoveringText>();
        hovering->guiText = go->addComponent<engine::ui::Text>();
        return go;
    });
    BoxBase* b = boxAt(1.f);
    {
        engine::LogCapture log;
        // A missing template name must cost no more than a warning; the box is left without a
        // text.
        gc->playAddScoreText(*b, 3);  // no template named yet
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no score text template"));
        EXPECT_FALSE(b->scoreText);
    }
    gc->boxNumTxtPrefab = "BoxNumTxt";
    gc->playAddScoreText(*b, 3);
    ASSERT_TRUE(b->scoreText);
    engine::GameObject* text = b->scoreText.get();
    auto* hovering = text->getComponent<HoveringText>();
    EXPECT_EQ(hovering->guiText->text, "+3");
    EXPECT_EQ(hovering->target.get(), b->transform());
    EXPECT_TRUE(text->activeSelf());
    step();
    // The text hangs half a unit above the top edge of the box, and follows it from the first
    // step.
    EXPECT_NEAR(text->transform()->position().y, b->worldY() + b->sizeY + 0.5f, 1e-4);

    // When the box finishes moving, its text is deactivated and handed back for reuse.
    b->endMoving();
    EXPECT_FALSE(text->activeSelf());
    // The next score text is the same object, from the pool.
    BoxBase* other = boxAt(2.f);
    gc->playAddScoreText(*other, 7);
    // The reused object must also take the new points, or it would still read +3.
    EXPECT_EQ(other->scoreText.get(), text);
    EXPECT_EQ(hovering->guiText->text, "+7");
}

TEST_F(BoxNotes, ContainerPositionAddsTheContainersDrop) {
    struct Case {
        float containerY;
        engine::Vector3 in, out;
    };
    // The height of the container is added without its sign: at -4, 0.5 becomes 4.5, and at 3, -1
    // becomes 2. x and z pass through unchanged.
    for (const Case& c : {Case{0.f, {1, 2, 3}, {1, 2, 3}}, Case{-4.f, {-1, 0.5f, 1}, {-1, 4.5f, 1}},
                          Case{3.f, {0, -1, 0}, {0, 2, 0}} /* the drop's size, either way */}) {
        SCOPED_TRACE(c.containerY);
        gc->boxsContainer->setPosition({0, c.containerY, 0});
        const engine::Vector3 p = gc->toContainerPosition(c.in);
        EXPECT_FLOAT_EQ(p.x, c.out.x);
        EXPECT_FLOAT_EQ(p.y, c.out.y);
        EXPECT_FLOAT_EQ(p.z, c.out.z);
    }
}

}  // namespace

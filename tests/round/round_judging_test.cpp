#include "tests/round/round_rig.h"

#include <functional>
#include <memory>
#include <string>

#include "round/hud/IRoundHud.h"
#include "round/hud/effects/TextScoreBonusEffect.h"

using namespace round_test;

namespace {

class RoundJudging : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        build({row(30, 0)});
        gc->gameState = GameState::PLAYING;
    }
};

TEST_F(RoundJudging, RatingBoundariesByBoxPosition) {
    struct Case { float d; HitRating rating; };
    const Case cases[] = {{0, HitRating::PERFECT},  {0.5f, HitRating::PERFECT}, {-1, HitRating::PERFECT},
                          {1.5f, HitRating::GOOD},  {-2, HitRating::GOOD},      {3, HitRating::COOL},
                          {-4, HitRating::COOL},    {4.5f, HitRating::BAD},     {-4.5f, HitRating::BAD},
                          // Just past each window's edge, on both sides.
                          {1.1f, HitRating::GOOD},  {-1.1f, HitRating::GOOD},   {2.1f, HitRating::COOL},
                          {-2.1f, HitRating::COOL}, {4.1f, HitRating::BAD},     {-4.1f, HitRating::BAD}};
    for (const Case& c : cases) {
        BoxBase* b = boxAt(c.d);
        EXPECT_EQ(gc->getHitRating(*b), c.rating) << "d=" << c.d;
        b->endMoving();
    }
}

TEST_F(RoundJudging, ScoreByKindRatingDifficultyAndCombo) {
    struct Case {
        float size, held, d;
        DifficultMode mode;
        int comboBefore;
        int score;
    };
    const Case cases[] = {
        {1.6f, 0, 0.5f, DifficultMode::normal, 0, 1 + 3 + 1},  // PERFECT, combo 1
        {1.6f, 0, 0.0f, DifficultMode::hard, 2, 1 + 5 + 2},    // third PERFECT in a row
        {1.6f, 0, 1.5f, DifficultMode::normal, 4, 1 + 2 + 1},  // GOOD breaks the combo
        {1.6f, 0, 3.0f, DifficultMode::easy, 0, 1 + 1 + 0},    // COOL
        {1.6f, 0, 4.5f, DifficultMode::normal, 0, 1 + 0 + 1},  // BAD still scores
        {5.0f, 4.8f, 1.5f, DifficultMode::normal, 0, 3 + 2 + 1},
        {7.0f, 7.0f, 0.0f, DifficultMode::easy, 0, 5 + 3 + 0},
    };
    for (const Case& c : cases) {
        run->gameDifficultMode = c.mode;
        gc->perfectCombo = c.comboBefore;
        gc->score = 0;
        BoxBase* b = boxAt(c.d, c.size);
        ASSERT_TRUE(b->touchedBox(-c.d));
        if (c.size >= 2.8f) {
            b->longTouchedBox(c.held);
            b->touchEnd();
        }
        EXPECT_EQ(gc->score, c.score) << "size " << c.size << " d " << c.d;
        EXPECT_FALSE(b->touchedBox(0)) << "a second hit is ignored";
        b->endMoving();
    }
}

TEST_F(RoundJudging, HealthOfHitsLongEndsAndUntouchedBoxes) {
    health->health = 15;
    BoxBase* longBox = boxAt(0, 5.0f);
    longBox->touchedBox(0);
    longBox->longTouchedBox(4.8f);
    longBox->touchEnd();
    EXPECT_EQ(health->health, 17);  // +1 at the hit, +1 for a held length of two steps

    // An untouched long box of size 7 costs three steps of 2 at the bottom trigger.
    health->health = 15;
    BoxBase* missed = boxAt(-2.2f, 7.0f);  // just below the bottom trigger
    missed->frameUpdate();
    EXPECT_EQ(health->health, 9);
    EXPECT_EQ(gc->missCount, 1);
    EXPECT_EQ(gc->perfectCombo, 0);
}

TEST_F(RoundJudging, HeldLengthIsClampedToTheBoxSize) {
    BoxBase* b = boxAt(0, 4.0f);
    b->touchedBox(0);
    b->longTouchedBox(9.0f);  // a long frame overshoots the box
    EXPECT_FLOAT_EQ(b->heldLength, 4.0f);
}

// The box's own update can see its top pass the line before the frame's hold sample: a hold
// still down then is credited with the whole box, as a faster frame rate would have given.
TEST_F(RoundJudging, HeldBoxPassingTheLineCountsItsWholeSize) {
    gc->perfectCombo = 0;
    gc->score = 0;
    BoxBase* b = boxAt(0, 5.0f);
    ASSERT_TRUE(b->touchedBox(0));
    b->longTouchedBox(4.7f);  // last sample a frame before the top reached the line
    const float containerY = gc->boxsContainer->position().y;
    b->transform()->setLocalPosition({kLaneX[0], kLineY - 5.3f - containerY, 1});
    b->frameUpdate();
    EXPECT_TRUE(b->isTouchEnded);
    EXPECT_FLOAT_EQ(b->heldLength, 5.0f);
    EXPECT_EQ(gc->score, 4 + 3 + 1);  // ceil(5 / 1.6) + PERFECT at combo 1 + normal
}

// A stage that brings its own judgement widget shows the rating there.
TEST_F(RoundJudging, StageJudgementWidgetShowsTheRating) {
    ASSERT_TRUE(gc->mapData);
    auto* widget = engine::GameObject::create("textScoreBonusEffect");
    auto* effect = widget->addComponent<TextScoreBonusEffect>();
    const char* names[] = {"PERFECT", "GOOD", "COOL", "BAD"};
    engine::Ref<engine::GameObject>* slots[] = {&effect->gTextPerfect, &effect->gTextGood, &effect->gTextCool,
                                                &effect->gTextBad};
    for (int i = 0; i < 4; ++i) {
        auto* picture = engine::GameObject::create(names[i]);
        picture->transform()->setParent(widget->transform(), false);
        picture->setActive(false);
        *slots[i] = picture;
    }
    gc->mapData->textScoreBonusEffect = widget;
    BoxBase* b = boxAt(1.5f);
    ASSERT_TRUE(b->touchedBox(-1.5f));
    EXPECT_TRUE(effect->gTextGood->activeSelf());
    EXPECT_FALSE(effect->gTextPerfect->activeSelf());
}

TEST_F(RoundJudging, OpponentBoxesNeverMissEvenAfterALongFrame) {
    health->health = 15;
    BoxBase* op = boxAt(-2.5f, 1.6f, true);  // jumped from above the line to below the trigger
    op->frameUpdate();
    EXPECT_TRUE(op->isTouched);
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_EQ(health->health, 15);
}

TEST_F(RoundJudging, LongBoxHitPastTheLineStartsItsLoopBeforeEnding) {
    BoxBase* op = boxAt(-5.0f, 3.0f, true);
    op->touchedBox(0);
    EXPECT_TRUE(op->isTouchEnded);
    EXPECT_FALSE(op->canTouchLong);
}

TEST_F(RoundJudging, RecycledBoxHasNoOldLinks) {
    BoxBase* a = boxAt(3);
    BoxBase* b = boxAt(3);
    a->nextBox = b;
    b->previousBox = a;
    a->endMoving();
    BoxBase* again = boxAt(3);
    ASSERT_EQ(again, a);
    EXPECT_FALSE(again->nextBox);
    EXPECT_FALSE(again->previousBox);
}

TEST(RoundAccuracy, IntegerExamples) {
    struct Case { int64_t hundredths; const char* text; };
    const Case cases[] = {{9000, "90"}, {6666, "66.66"}, {-10000, "-100"}, {10000, "100"}, {8050, "80.5"}, {-50, "-0.5"}};
    for (const Case& c : cases) EXPECT_EQ(GameController::accuracyText(c.hundredths), c.text);
}

TEST_F(RoundJudging, AccuracyIsTheShareOfJudgedPlayerBoxesHit) {
    struct Case { int passed, hits, misses; const char* text; };
    const Case cases[] = {
        {0, 0, 0, "100"},       // nothing judged yet
        {10, 8, 2, "80"},
        {3, 2, 1, "66.66"},     // truncated, not rounded
        {1, 0, 2, "0"},         // misses counted before their boxes pass: never below 0
        {0, 0, 6, "0"},         // six misses and no hit
        {40, 20, 0, "100"},     // opponent boxes passing change nothing
        {10000, 9999, 1, "99.99"},  // a miss never reads as 100
    };
    for (const Case& c : cases) {
        gc->totalBoxPassed = c.passed;
        gc->hitCount = c.hits;
        gc->missCount = c.misses;
        EXPECT_EQ(gc->GetAccuracyText(), c.text) << c.passed << " " << c.hits << " " << c.misses;
    }
}

// The score line is redrawn at each moment its numbers can move: a hit, a miss, and a box
// leaving the screen.
TEST_F(RoundJudging, TheScoreLineIsRedrawnWhenABoxIsHitMissedOrPasses) {
    struct CountingHud : IRoundHud {
        int redraws = 0;
        void StartGameCount() override {}
        void UpdateScoreInfo() override { ++redraws; }
        void ShowReplayScreen() override {}
        void HideReplayScreen() override {}
        void ShowPauseScreen(bool) override {}
        void PlayEffectByState(HitRating, const std::string&) override {}
    };
    auto hud = std::make_shared<CountingHud>();
    gc->gameUI = PortRef<IRoundHud>(std::shared_ptr<IRoundHud>(hud));
    struct Case { const char* what; std::function<void(BoxBase&)> act; int redraws; };
    const Case cases[] = {
        {"a box passes", [](BoxBase& b) { b.endMoving(); }, 1},
        {"a short box is hit (judged, then scored)", [](BoxBase& b) { b.touchedBox(0); }, 2},
        {"a long box is hit: judged now, scored at its end", [](BoxBase& b) { b.touchedBox(0); }, 1},
        {"a miss", [this](BoxBase&) { gc->MissNote(1); }, 1},
    };
    for (const Case& c : cases) {
        BoxBase* b = boxAt(0, std::string(c.what).find("long") != std::string::npos ? 6.f : 1.6f);
        hud->redraws = 0;
        c.act(*b);
        EXPECT_EQ(hud->redraws, c.redraws) << c.what;
        if (b->inUse()) b->endMoving();
    }
}

TEST_F(RoundJudging, CalculateLengthSteps) {
    const std::pair<float, int> cases[] = {{1.6f, 1}, {3.2f, 1}, {3.3f, 2}, {6.4f, 2}, {7, 3}, {100, 3}, {0, 1}};
    for (auto [len, steps] : cases) EXPECT_EQ(BoxBase::calculateLength(len), steps) << len;
}

}  // namespace

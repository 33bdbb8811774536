/*
 * Tests the effect that shows a judgement picture and text after a hit, then fades and hides them.
 * The fixture wires four pictures, two colours and a text to the effect. Tests play a rating, run
 * time forward and read the visible picture, the scale and the alpha.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "tests/support/GameTest.h"

namespace {

using engine::GameObject;

class HudJudgement : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        effect = GameObject::createWith<engine::RectTransform>("judge")->addComponent<TextScoreBonusEffect>();
        for (int k = 0; k < 4; ++k) {
            pics[k] = GameObject::createWith<engine::RectTransform>("pic");
            pics[k]->setActive(false);
        }
        // The pictures are stored in the order of the rating numbers, so shown() can be compared
        // with the rating itself.
        effect->gTextPerfect = pics[0];
        effect->gTextGood = pics[1];
        effect->gTextCool = pics[2];
        effect->gTextBad = pics[3];
        effect->colorEffectPerfect = {1, 0.8f, 0.2f};
        effect->colorEffectBad = {1, 0.2f, 0.2f};
        text = GameObject::createWith<engine::RectTransform>("text")->addComponent<engine::ui::Text>();
        effect->mainText = text;
    }
    // Gives the index of the single visible picture, -1 for none and -2 for several.
    int shown() const {
        int at = -1;
        for (int k = 0; k < 4; ++k)
            if (pics[k]->activeSelf()) at = (at == -1) ? k : -2;
        return at;
    }
    float scale() const { return text->transform()->localScale().x; }

    TextScoreBonusEffect* effect = nullptr;
    GameObject* pics[4] = {};
    engine::ui::Text* text = nullptr;
};

TEST_F(HudJudgement, EachRatingShowsItsPictureAndColour) {
    for (int rating = 0; rating < 4; ++rating) {
        // No time passes between calls, so each one must hide the previous picture itself;
        // otherwise shown() would give -2.
        effect->PlayEffectByState(rating, " x2");
        EXPECT_EQ(shown(), rating);
    }
    effect->PlayEffectByState(HitRating::PERFECT, " x5");
    EXPECT_EQ(text->text, " x5");
    EXPECT_FLOAT_EQ(text->color.g, 0.8f);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(HudJudgement, UnknownRatingsDoNothing) {
    effect->PlayEffectByState(HitRating::BAD, "");
    // Values on both sides of the valid 0 to 3 must leave the earlier picture and its empty text
    // as they were.
    for (int bad : {-1, 4, 99}) {
        effect->PlayEffectByState(bad, "zzz");
        EXPECT_EQ(shown(), 3);
        EXPECT_EQ(text->text, "");
    }
}

TEST_F(HudJudgement, GrowsHoldsFadesThenHides) {
    effect->PlayEffectByState(HitRating::PERFECT, "");
    // By 0.2 s the scale has grown from 0.5 to 1 while the alpha is still full.
    runFor(0.2);
    EXPECT_NEAR(scale(), 1.f, 1e-4);
    EXPECT_NEAR(text->color.a, 1.f, 1e-4);
    runFor(0.6);  // 0.8 s: fading
    EXPECT_LT(text->color.a, 1.f);
    EXPECT_EQ(shown(), 0);
    runFor(0.3);  // past 1.0 s
    EXPECT_NEAR(text->color.a, 0.f, 1e-4);
    EXPECT_EQ(shown(), -1);
}

TEST_F(HudJudgement, ASecondJudgementCutsTheFirstShortWithoutItsEnd) {
    effect->PlayEffectByState(HitRating::PERFECT, "");
    runFor(0.3);
    effect->PlayEffectByState(HitRating::BAD, "");
    EXPECT_EQ(shown(), 3);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    EXPECT_NEAR(text->color.a, 1.f, 1e-4);
    // When the first would have ended (1.0 s) the second still shows.
    runFor(0.8);
    EXPECT_EQ(shown(), 3);
    runFor(0.4);
    EXPECT_EQ(shown(), -1);
}

}  // namespace

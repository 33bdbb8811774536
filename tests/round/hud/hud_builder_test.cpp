/*
 * Builds the round's HUD, touch burst and tutorial with their real builders and checks that the
 * parts are connected. Instead of calling handlers directly, the main test presses the built
 * buttons and reads the effect from the screens or from a fake round. The fake round, sound and ad
 * hooks are attached after building and before the first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/GameUI.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/Tutorial.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "round/hud/effects/TouchEffect.h"
#include "tests/round/hud/hud_fakes.h"
#include "tests/support/GameTest.h"

namespace {

class HudBuilder : public GameTest {};

// The search includes inactive children, because labels are read while their screens are still
// hidden. A button without a text gives an empty string.
std::string labelOf(engine::ui::Button* b) {
    auto* t = b->gameObject()->getComponentInChildren<engine::ui::Text>(true);
    return t ? t->text : "";
}

TEST_F(HudBuilder, BuildsAWiredHudWithItsScreensHidden) {
    RoundHud hud;
    engine::GameObject* root = buildRoundHud(&hud);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(hud.gameUI, nullptr);
    auto* round = engine::GameObject::create("round")->addComponent<FakeRound>();
    hud.gameUI->gameController = round;
    hud.gameUI->playSound = [](const std::string&) {};
    int asked = 0;
    // Counts the request and never answers it, so the revive press proves only that an ad was
    // asked for.
    hud.gameUI->showRewardedAd = [&](GameUI::Answer, GameUI::Answer, GameUI::Answer) { ++asked; };
    step();

    EXPECT_FALSE(hud.pauseScreen->activeSelf());
    EXPECT_FALSE(hud.gameUI->gReplayScreen->activeSelf());
    EXPECT_FALSE(hud.gameUI->gStartGameCountDown->activeSelf());
    EXPECT_EQ(hud.gameUI->listCountDown.size(), 4u);
    EXPECT_EQ(hud.gameUI->textInfo.get(), hud.scoreLine);
    EXPECT_EQ(hud.gameUI->judgementEffect.get(), hud.judgement);
    EXPECT_EQ(labelOf(hud.resumeButton), RoundHudTexts::kResume);
    EXPECT_EQ(labelOf(hud.reviveButton), RoundHudTexts::kRevive);

    // The screen appears because the fake round is still playing and accepts the pause.
    hud.pauseButton->press();
    EXPECT_TRUE(hud.pauseScreen->activeSelf());
    // Exit leaves the pause screen up, so resume can be pressed next.
    hud.exitButton->press();
    EXPECT_EQ(round->homes, 1);
    hud.resumeButton->press();
    EXPECT_FALSE(hud.pauseScreen->activeSelf());
    EXPECT_EQ(round->resumes, 1);
    hud.exitButton->press();  // hidden with its screen
    EXPECT_EQ(round->homes, 1);

    hud.gameUI->ShowReplayScreen();
    EXPECT_TRUE(hud.gameUI->gReplayScreen->activeSelf());
    hud.reviveButton->press();
    EXPECT_EQ(asked, 1);

    hud.gameUI->PlayEffectByState(HitRating::GOOD, "");
    EXPECT_TRUE(hud.judgement->gTextGood->activeSelf());
}

// The lanes' press pictures come with the tap area's template (the round's LaneKeyPlaysThePressFrames).
TEST_F(HudBuilder, BurstTemplate) {
    auto* burst = buildTouchEffect();
    auto* effect = burst->getComponent<TouchEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->colorLane.size(), 4u);
    // Colour ids count from zero, so 2 must pick the third default lane colour; the green channel
    // is compared.
    effect->SetColorId(2);
    EXPECT_EQ(effect->particle->startColor.g, defaultLaneColors()[2].g);
}

TEST_F(HudBuilder, TutorialButtonTurnsPages) {
    RoundHud hud;
    buildRoundHud(&hud);
    // Needs hud.root, so the HUD is built first. Two texts are passed, yet the empty picture list
    // decides the page count.
    Tutorial* t = buildTutorial(hud.root, {}, {"Chạm khi ô tới vạch", "Giữ nốt dài"});
    step();
    t->nextStep();
    EXPECT_FALSE(t->gameObject()->activeSelf());  // no pictures: one page only
}

}  // namespace

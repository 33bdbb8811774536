/*
 * Tests how the health bar turns health into a fill, a slider position and a pair of faces, and
 * when it reports a death. The fixture wires a bar to bare UI parts and counts its onDie events.
 * Reset supplies the faces and the starting health, after which tests change health through the
 * bar or write it directly. The maximum lives in static configuration, so it is restored around
 * each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "round/hud/HealthBar.h"
#include "state/config/GameConfig.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Sprite;

namespace {

// Makes an opaque white 4 by 4 picture with four bytes per pixel. Every call returns a separate
// sprite, so tests can tell faces apart by pointer although they look alike.
std::shared_ptr<Sprite> square(const char* name) {
    auto picture = std::make_shared<engine::Image>();
    picture->width = 4;
    picture->height = 4;
    picture->rgba.assign(4 * 4 * 4, 255);
    auto s = Sprite::fromImage(picture);
    s->name = name;
    return s;
}

// The stage's four faces, owned by the test.
struct Faces : IStageIcons {
    std::shared_ptr<Sprite> me = square("me"), meLost = square("meLost");
    std::shared_ptr<Sprite> op = square("op"), opLost = square("opLost");
    std::shared_ptr<Sprite> myPlayerIcon(bool losing) const override { return losing ? meLost : me; }
    std::shared_ptr<Sprite> opPlayerIcon(bool losing) const override { return losing ? opLost : op; }
};

class HealthBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Restored here as well as in TearDown, so a value left by an earlier test cannot shift
        // the expected numbers.
        GameConfig::restoreInitialValues();
        auto* hud = GameObject::createWith<RectTransform>("hud");
        bar = hud->addComponent<HealthBar>();
        fill = GameObject::createWith<RectTransform>("fill")->addComponent<engine::ui::Image>();
        slider = GameObject::createWith<RectTransform>("slider")->addComponent<engine::ui::Slider>();
        mine = GameObject::createWith<RectTransform>("mine")->addComponent<engine::ui::Image>();
        theirs = GameObject::createWith<RectTransform>("theirs")->addComponent<engine::ui::Image>();
        bar->fillImage = fill;
        bar->iconSlider = slider;
        bar->myIcon = mine;
        bar->opIcon = theirs;
        bar->onDie.subscribe([this] { ++deaths; });
    }
    void TearDown() override { GameConfig::restoreInitialValues(); }

    // Tests call this before reading the fill and slider, giving them a second of game time to
    // reach their targets.
    void settle() { app.runFor(1.0); }

    // Declared before the other members, so it exists before SetUp creates objects and is
    // destroyed after the faces.
    engine::App app{engine::AppConfig{0.125}};
    std::shared_ptr<Faces> faces = std::make_shared<Faces>();
    HealthBar* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Image* mine = nullptr;
    engine::ui::Image* theirs = nullptr;
    int deaths = 0;
};

TEST_F(HealthBarTest, StartsHalfFullWithNormalFaces) {
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    settle();
    EXPECT_EQ(bar->health, 15);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-4);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
    EXPECT_EQ(mine->sprite, faces->me);
    EXPECT_EQ(theirs->sprite, faces->op);
}

// Each row: the health before, an increase (+) or decrease (-) count, the health after and
// whether that one call raised onDie.
TEST_F(HealthBarTest, ClampsAtBothEndsAndDiesOnEveryDecreaseToZero) {
    struct Row {
        int before;
        int change;
        int after;
        int deaths;
    };
    // A decrease costs two health per count and an increase adds one: 15 - 2 = 13, while 29 + 3 =
    // 32 is held at 30. From 2 or 1 a single decrease lands on 0, and a decrease at 0 raises onDie
    // again. The INT_MAX rows check that neither the sum nor the doubled loss overflows.
    const std::vector<Row> rows = {
        {15, -1, 13, 0},        {1, -1, 0, 1},         {2, -1, 0, 1},  {3, -1, 1, 0},
        {0, -1, 0, 1},          {30, +1, 30, 0},       {29, +3, 30, 0}, {0, +1, 1, 0},
        {15, INT_MAX, 30, 0},   {15, -INT_MAX, 0, 1},
    };
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    for (const Row& r : rows) {
        // Written directly, so a row starts from its own health without another Reset.
        bar->health = r.before;
        deaths = 0;
        if (r.change > 0)
            bar->Increase(r.change);
        else
            bar->Decrease(-r.change);
        EXPECT_EQ(bar->health, r.after) << r.before << " by " << r.change;
        EXPECT_EQ(deaths, r.deaths) << r.before << " by " << r.change;
    }
}

TEST_F(HealthBarTest, EightMissesFromTheStartDieOnceOnTheLast) {
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    // Seven misses take 15 - 14 = 1, one short of death, and the eighth is held at 0 instead of
    // reaching -1.
    for (int miss = 1; miss <= 7; ++miss) bar->Decrease(1);
    EXPECT_EQ(bar->health, 1);
    EXPECT_EQ(deaths, 0);
    bar->Decrease(1);
    EXPECT_EQ(bar->health, 0);
    EXPECT_EQ(deaths, 1);
    settle();
    // The two run in opposite directions: with no health left the fill is full and the slider is
    // at its lowest.
    EXPECT_NEAR(fill->fillAmount, 1.f, 1e-4);
    EXPECT_NEAR(slider->value(), 0.f, 1e-4);
}

TEST_F(HealthBarTest, FacesLoseInBands) {
    struct Row {
        int maxHealth;
        int health;
        HealthBar::IconLook look;
    };
    using L = HealthBar::IconLook;
    // The rows sit on either side of the band edges, which fit a quarter and three quarters of the
    // maximum, rounded down and inclusive. For 30 those are 7 and 22, for 40 they are 10 and 30.
    const std::vector<Row> rows = {
        {30, 0, L::PlayerLosing},  {30, 7, L::PlayerLosing},    {30, 8, L::Even},
        {30, 21, L::Even},         {30, 22, L::OpponentLosing}, {30, 30, L::OpponentLosing},
        {40, 10, L::PlayerLosing}, {40, 11, L::Even},           {40, 29, L::Even},
        {40, 30, L::OpponentLosing},
    };
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    for (const Row& r : rows) {
        // The maximum changes without a Reset, so UpdateBar has to read it afresh.
        GameConfig::maxHealth = r.maxHealth;
        bar->health = r.health;
        bar->UpdateBar();
        const bool playerLost = r.look == L::PlayerLosing;
        const bool opponentLost = r.look == L::OpponentLosing;
        EXPECT_EQ(mine->sprite, playerLost ? faces->meLost : faces->me) << r.maxHealth << "/" << r.health;
        EXPECT_EQ(theirs->sprite, opponentLost ? faces->opLost : faces->op) << r.maxHealth << "/" << r.health;
    }
}

TEST_F(HealthBarTest, LargerMaximumStartsAtItsHalf) {
    GameConfig::maxHealth = 40;
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    EXPECT_EQ(bar->health, 20);
    // 20 + 100 is held at the configured 40, which shows the upper limit is not fixed at 30.
    bar->Increase(100);
    EXPECT_EQ(bar->health, 40);
}

TEST_F(HealthBarTest, UnusableMaximumFallsBackToOne) {
    engine::LogCapture log;
    GameConfig::maxHealth = 0;
    bar->Reset(std::shared_ptr<IStageIcons>(faces));
    settle();
    // With a maximum of 1, half in whole numbers is 0. The finite fill shows that the zero was not
    // used as a divisor, and the later increase of 5 stops at 1.
    EXPECT_EQ(bar->health, 0);
    EXPECT_TRUE(std::isfinite(fill->fillAmount));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "maxHealth"));
    bar->Increase(5);
    EXPECT_EQ(bar->health, 1);
}

TEST_F(HealthBarTest, WithoutStageOrImagesOnlyTheHealthMoves) {
    engine::LogCapture log;
    bar->fillImage = nullptr;
    bar->iconSlider = nullptr;
    bar->Reset(nullptr);
    bar->Decrease(3);
    // 15 less two for each of three counts is 9, so health still works with nothing to draw on.
    EXPECT_EQ(bar->health, 9);
    EXPECT_EQ(mine->sprite, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no stage"));
}

}  // namespace

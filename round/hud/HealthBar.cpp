/*
 * Keeps the round's health between 0 and the configured maximum and shows it on a fill bar, a
 * slider and two faces. Reset starts at half; Increase and Decrease scale their count by the
 * configured amounts, clamp the result and redraw. UpdateBar starts new half-second tweens from
 * the stored health, while showIcons swaps the faces at once. Code that sets health directly must
 * call UpdateBar itself.
 */
#include "round/hud/HealthBar.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/ui/UITweens.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "framework/fit/UIHelper.h"
#include "state/config/GameConfig.h"

using engine::Log;

namespace {
constexpr float kBarSeconds = 0.5f;

// Wide enough that a huge count cannot wrap before the clamp.
int clampedHealth(int64_t value, int maxHealth) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, maxHealth));
}
}  // namespace

int HealthBar::maxHealthUsable() {
    if (GameConfig::maxHealth >= 1) return GameConfig::maxHealth;
    // A bad value is told once, not on every hit.
    if (warnedMaxHealth_ == GameConfig::maxHealth) return 1;
    // The remembered value starts at 1, which never counts as bad, so the first bad value is told;
    // a different bad value is told again.
    warnedMaxHealth_ = GameConfig::maxHealth;
    Log::warning("HealthBar: maxHealth " + std::to_string(GameConfig::maxHealth) + " is below 1, using 1");
    return 1;
}

HealthBar::IconLook HealthBar::iconLook(int health, int maxHealth) {
    // Whole-number division: with a maximum of 50 the player looks beaten up to 12 and the
    // opponent from 37 on.
    if (health <= maxHealth / 4) return IconLook::PlayerLosing;
    if (health >= maxHealth * 3 / 4) return IconLook::OpponentLosing;
    return IconLook::Even;
}

void HealthBar::Reset(PortRef<IStageIcons> stage) {
    mapData = stage;
    health = maxHealthUsable() / 2;
    UpdateBar();
}

void HealthBar::Increase(int n) {
    const int maxHealth = maxHealthUsable();
    health = clampedHealth(int64_t{health} + int64_t{n} * GameConfig::healthIncreaseAmount, maxHealth);
    UpdateBar();
}

void HealthBar::Decrease(int n) {
    const int maxHealth = maxHealthUsable();
    health = clampedHealth(int64_t{health} - int64_t{n} * GameConfig::healthDecreaseAmount, maxHealth);
    // Raised before the bar is redrawn, and again by each later decrease that still ends at 0.
    if (health <= 0) onDie.raise();
    UpdateBar();
}

void HealthBar::UpdateBar() {
    const int maxHealth = maxHealthUsable();
    // The share that is missing: health 15 of 60 fills 0.75 of the bar and sends the slider to
    // 0.25.
    const float f = static_cast<float>(maxHealth - health) / static_cast<float>(maxHealth);

    // A newer update takes over the bar; the old tween would only fight it for the frames left.
    if (fillTween_) fillTween_->kill();
    if (sliderTween_) sliderTween_->kill();
    fillTween_.reset();
    sliderTween_.reset();
    if (engine::ui::Image* fill = fillImage.get()) fillTween_ = engine::ui::doFillAmount(fill, f, kBarSeconds);
    if (engine::ui::Slider* slider = iconSlider.get()) {
        sliderTween_ = engine::tweenTo<float>([slider] { return slider->value(); },
                                              [slider](float v) { slider->setValue(v); }, 1.f - f, kBarSeconds,
                                              slider);
    }
    showIcons();
}

void HealthBar::showIcons() {
    IStageIcons* stage = mapData.get();
    if (!stage) {
        Log::warning("HealthBar: no stage set, icons left as they are");
        return;
    }
    const IconLook look = iconLook(health, maxHealthUsable());
    if (engine::ui::Image* mine = myIcon.get()) {
        mine->sprite = stage->myPlayerIcon(look == IconLook::PlayerLosing);
        UIHelper::fitImageToSprite(mine);
    }
    if (engine::ui::Image* theirs = opIcon.get()) {
        theirs->sprite = stage->opPlayerIcon(look == IconLook::OpponentLosing);
        UIHelper::fitImageToSprite(theirs);
    }
}

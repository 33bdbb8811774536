#pragma once
#include "engine/core/Engine.h"
#include "engine/tween/TweenHelpers.h"
#include "round/stage/IStageIcons.h"
#include "state/PortRef.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

// The round's health, 0..GameConfig::maxHealth, drawn as a tug-of-war bar with both characters'
// icons. A decrease that ends at 0 raises onDie.
class HealthBar : public engine::Component {
public:
    // Which of the two faces looks beaten.
    enum class IconLook { Even, PlayerLosing, OpponentLosing };

    int health = 30;
    // Stands for the missing health.
    engine::Ref<engine::ui::Image> fillImage;
    engine::Ref<engine::ui::Slider> iconSlider;
    engine::Ref<engine::ui::Image> myIcon;
    engine::Ref<engine::ui::Image> opIcon;
    PortRef<IStageIcons> mapData;
    engine::Signal<> onDie;

    void Reset(PortRef<IStageIcons> stage);
    void Increase(int n);
    void Decrease(int n);
    void UpdateBar();

    static IconLook iconLook(int health, int maxHealth);

private:
    int maxHealthUsable();
    void showIcons();

    engine::ValueTweenPtr<float> fillTween_;
    engine::ValueTweenPtr<float> sliderTween_;
    int warnedMaxHealth_ = 1;
};

#pragma once
#include "engine/core/Engine.h"
#include "framework/ShowAnimation.h"

// The show motion of ShowAnimation for a plain transform: moves the local x and y (z stays).
class ShowAnimationTranform : public engine::Component {
public:
    using ShowAnimType = ShowAnimation::ShowAnimType;

    ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
    float timeAnim = 0.5f;
    float maxZoom = 5.f;
    float minZoom = 0.f;
    float maxWidth = 3000.f;
    float maxHeight = 3000.f;
    engine::Vector3 initialScale{1, 1, 1};
    engine::Vector2 initialPosition{0, 0};
    engine::Ref<engine::Transform> target;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void hide();
    bool ready_ = false;
};

#pragma once
#include "engine/core/Engine.h"
#include "framework/motion/ShowAnimation.h"

// The show motion of ShowAnimation for a plain transform: moves the local x and y (z stays).
class ShowAnimationTranform : public engine::Component, public ShowAnimationSettings {
public:
    engine::Ref<engine::Transform> target;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void hide();
    bool ready_ = false;
};

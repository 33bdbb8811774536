#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// What both show components are set up with: the motion and its bounds, and the pose to return to.
struct ShowAnimationSettings {
    enum class ShowAnimType {
        ZOOM_IN = 0,
        ZOOM_OUT = 1,
        SHAKE = 2,
        MOVE_FROM_BOTTOM = 3,
        MOVE_FROM_TOP = 4,
        MOVE_FROM_LEFT = 5,
        MOVE_FROM_RIGHT = 6,
    };

    ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
    float timeAnim = 0.5f;
    float maxZoom = 5.f;
    float minZoom = 0.f;
    float maxWidth = 3000.f;
    float maxHeight = 3000.f;
    engine::Vector3 initialScale{1, 1, 1};
    engine::Vector2 initialPosition{0, 0};
};

// Plays a "show" motion on a UI element whenever it becomes visible (moving its anchored
// position) and puts it back in the hidden pose whenever it is hidden. Build the object inactive,
// set the fields, then activate it: the pose is taken when the component awakes.
class ShowAnimation : public engine::Component, public ShowAnimationSettings {
public:
    engine::Ref<engine::RectTransform> target;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void hide();
    bool ready_ = false;
};

#pragma once
#include "engine/core/Engine.h"

namespace engine::ui {
class CanvasScaler;
}

// Makes the canvas scaler follow the screen's width, or its height on screens relatively wider
// than the 9:16 reference layout.
class CanvasScaleMatchModifier : public engine::Component {
public:
    engine::Vector2 referenceSize{640.f, 640.f * 16.f / 9.f};
    float lastWidth = 0;
    engine::Ref<engine::ui::CanvasScaler> scaler;

    void UpdateMatch();

protected:
    void awake() override;
};

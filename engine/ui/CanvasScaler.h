#pragma once
#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine::ui {

// How a canvas's units relate to the screen's.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.f, 1920.f};
    // 0 follows the width, 1 the height, blended logarithmically in between.
    float matchWidthOrHeight = 0.f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.f;

    // The canvas scale for a screen of the given size (1 for broken input).
    float computeScaleFactor(Vector2 screen) const;
};

}  // namespace engine::ui

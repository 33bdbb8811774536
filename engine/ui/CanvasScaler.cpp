#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::computeScaleFactor(Vector2 screen) const {
    float s = 1.f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        // Blending in log space keeps halving one axis and doubling the other at scale 1.
        float logW = std::log2(screen.x / referenceResolution.x);
        float logH = std::log2(screen.y / referenceResolution.y);
        float m = std::isfinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.f;
        s = std::exp2(lerp(logW, logH, m));
    }
    return (std::isfinite(s) && s > 0) ? s : 1.f;
}

}  // namespace engine::ui

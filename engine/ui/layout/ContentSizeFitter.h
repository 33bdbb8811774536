#pragma once
#include "engine/core/world/Component.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

// Sizes its own rect to the minimum or preferred size of its content (a layout group or a text
// on the same object), per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void setLayout(int axis);
    void layoutNow();

protected:
    void lateUpdate() override;
};

}  // namespace engine::ui

#pragma once

namespace engine {
class RectTransform;
}

namespace engine::ui {

// Runs the layout of a subtree: sizes are gathered bottom-up and applied top-down, widths first.
class LayoutRebuilder {
public:
    static void forceRebuildLayoutImmediate(RectTransform* root);
    // Whether an enabled layout group or size fitter sits on an object above this one.
    static bool hasLayoutAbove(RectTransform* rect);
};

}  // namespace engine::ui

#pragma once

namespace engine {
class RectTransform;
}

namespace engine::ui {

// The layout sizes of one UI object along an axis (0 horizontal, 1 vertical): a LayoutElement's
// wishes first, else what its group, text or picture asks for.
class LayoutUtility {
public:
    static float minSize(RectTransform* rect, int axis);
    static float preferredSize(RectTransform* rect, int axis);
    static float flexibleSize(RectTransform* rect, int axis);
};

}  // namespace engine::ui

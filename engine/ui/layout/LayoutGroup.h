#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"
#include "engine/gfx/Renderer.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the groups that place their children. Axis 0 is horizontal, 1 vertical. A rebuild runs
// calculateLayoutInput on every group bottom-up, then setLayout top-down, first for widths and
// then for heights (a height may depend on a width).
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void calculateLayoutInput(int axis) = 0;
    virtual void setLayout(int axis) = 0;

    float totalMin(int axis) const { return totals_[axis].min; }
    float totalPreferred(int axis) const { return totals_[axis].preferred; }
    float totalFlexible(int axis) const { return totals_[axis].flexible; }

    // Lays out this group's subtree now rather than at the end of the frame.
    void layoutNow();

    RectTransform* rectTransform() const;
    // The active children taking part (those without ignoreLayout), in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    void collectChildren();

protected:
    void lateUpdate() override;

    void setTotals(int axis, float min, float preferred, float flexible) { totals_[axis] = {min, preferred, flexible}; }
    float alignmentOnAxis(int axis) const;
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void setChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void setChildAlongAxis(RectTransform* child, int axis, float pos);

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals totals_[2];
    std::vector<RectTransform*> children_;
};

}  // namespace engine::ui

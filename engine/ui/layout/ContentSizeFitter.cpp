/*
 * Resizes the component's own rect to the minimum or preferred size that LayoutUtility measures,
 * either inside a rebuild run from above or, with no active layout above, by starting one itself
 * each late update.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine::ui {

void ContentSizeFitter::setLayout(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    // For an object with a group this reads totals stored by calculateLayoutInput, so that pass
    // must have run for the same axis first.
    float size = mode == FitMode::MinSize ? LayoutUtility::minSize(rt, axis) : LayoutUtility::preferredSize(rt, axis);
    rt->setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::layoutNow() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::forceRebuildLayoutImmediate(rt);
}

void ContentSizeFitter::lateUpdate() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && !LayoutRebuilder::hasLayoutAbove(rt))
        LayoutRebuilder::forceRebuildLayoutImmediate(rt);
}

}  // namespace engine::ui

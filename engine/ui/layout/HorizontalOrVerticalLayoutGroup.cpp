/*
 * Measures and places children in a line, with one routine for the direction of the line and
 * another rule for the direction across it. The measuring pass adds up child sizes along the line
 * and takes the largest across it, then stores the totals in the base class. The placing pass
 * compares those totals with the rect's real size, so it must follow the measuring pass for the
 * same axis and children.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine::ui {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::childSizes(RectTransform* child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s{};
    if (!control) {
        // A child that is not controlled keeps its size, so its current size serves as both
        // minimum and preferred.
        s.min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::minSize(child, axis);
        s.preferred = LayoutUtility::preferredSize(child, axis);
        s.flexible = LayoutUtility::flexibleSize(child, axis);
    }
    // Forced expansion also widens the slot of an uncontrolled child, which then moves within it
    // without growing.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis) {
    if (axis == 0) collectChildren();
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when the axis runs across the line: a column on axis 0 or a row on axis 1.
    bool alongOther = vertical_ != (axis == 1);
    const auto& kids = rectChildren();
    for (RectTransform* child : kids) {
        Sizes s = childSizes(child, axis);
        if (alongOther) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    if (!alongOther && !kids.empty()) {
        // The loop added a spacing after each child, and the last one has no neighbour.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    setTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool alongOther = vertical_ != (axis == 1);
    float align = alignmentOnAxis(axis);
    const auto& kids = rectChildren();
    if (alongOther) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : kids) {
            Sizes s = childSizes(child, axis);
            // A flexible child may fill the room inside the padding, others stop at their
            // preferred size. With size 200, padding 20 and preferred 120, the result is 180 or
            // 120.
            float hi = s.flexible > 0 ? size : s.preferred;
            // A minimum above the room wins.
            float required = s.min > hi ? s.min : std::clamp(inner, s.min, hi);
            float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                setChildAlongAxis(child, axis, start + (required - own) * align);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole line is aligned instead. startOffset adds the
        // padding itself, so it is removed from the total here.
        if (totalFlexible(axis) == 0)
            pos = startOffset(axis, totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMultiplier = surplus / totalFlexible(axis);
    }
    float minMaxLerp = 0;
    // Between the two totals all children shrink by the same fraction: minimum 100, preferred 300
    // and size 200 give 0.5, halfway for each. Below the minimum it stays 0 and the line
    // overflows. Equal totals skip the division.
    if (totalMin(axis) != totalPreferred(axis))
        minMaxLerp = clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
    for (RectTransform* child : kids) {
        Sizes s = childSizes(child, axis);
        // Surplus is shared by flexible weight: 90 spare units over weights 1 and 2 add 30 and 60.
        float childSize = lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control) {
            setChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            setChildAlongAxis(child, axis, pos + (childSize - own) * align);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine::ui

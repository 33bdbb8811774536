#pragma once
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::ui {

// Children in a row or a column. childControl sizes the children from their layout sizes;
// childForceExpand hands them the spare room (as flexible 1 at least).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void calcAlongAxis(int axis);
    void setChildrenAlongAxis(int axis);

public:
    void calculateLayoutInput(int axis) override { calcAlongAxis(axis); }
    void setLayout(int axis) override { setChildrenAlongAxis(axis); }

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    Sizes childSizes(RectTransform* child, int axis) const;
    bool vertical_;
};

}  // namespace engine::ui

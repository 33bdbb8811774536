/*
 * Supplies the groups with their child list, alignment arithmetic and the call that places a child
 * on one axis. The list holds until collectChildren runs again, which the groups do on axis 0, so
 * the height pass works on the same children. Each late update rebuilds the subtree unless an
 * active layout above will do it.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/world/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace engine::ui {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::collectChildren() {
    children_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* c : rt->children()) {
        auto* r = dynamic_cast<RectTransform*>(c);
        if (!r || !r->gameObject()->activeInHierarchy() || r->gameObject()->isDestroyRequested()) continue;
        // A disabled LayoutElement does not take its object out of the layout.
        if (auto* le = r->gameObject()->getComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        children_.push_back(r);
    }
}

void LayoutGroup::layoutNow() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::forceRebuildLayoutImmediate(rt);
}

void LayoutGroup::lateUpdate() {
    // The outermost layout above does the whole subtree, this one included.
    if (RectTransform* rt = rectTransform(); rt && !LayoutRebuilder::hasLayoutAbove(rt))
        LayoutRebuilder::forceRebuildLayoutImmediate(rt);
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // The anchor value is read as a 3 by 3 table: value 5 gives 1 across and, by integer division,
    // 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.f;
    float surplus = available - required;
    // The start edge's padding stays in front and the surplus is split by alignment: 300
    // available, 200 required and 0.5 shift by 50. A negative surplus moves centred or end-aligned
    // content back past that padding.
    return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->setInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    setChildAlongAxis(child, axis, pos, axis == 0 ? child->sizeDelta().x : child->sizeDelta().y);
}

}  // namespace engine::ui

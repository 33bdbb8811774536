#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::setAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    Vector3 p = localPosition();
    p.z = v.z;
    setLocalPosition(p);
}

Vector2 RectTransform::size() const {
    Vector2 parentSize{0, 0};
    // Walk up once per level; each parent's size depends on its own parent.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->size();
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

}  // namespace engine

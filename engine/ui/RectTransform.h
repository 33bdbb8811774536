#pragma once
// Component.h first: it completes the object model before Transform.h is read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// The transform of a UI object: placed by anchors in its parent's rect rather than by position.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v) { anchorMin_ = v; changed(); }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; changed(); }
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v) { pivot_ = v; changed(); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; changed(); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 v) { anchoredPosition_ = v; changed(); }
    // The anchored position with the local depth as its third component.
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void setAnchoredPosition3D(Vector3 v);

    // Size of this rect: the anchored share of the parent's rect plus sizeDelta. A parent that is
    // not a rect counts as zero size, so only sizeDelta remains.
    Vector2 size() const;
    bool stretchesFully() const { return anchorMin_ == Vector2(0, 0) && anchorMax_ == Vector2(1, 1); }

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 anchoredPosition_{0.f, 0.f};
};

}  // namespace engine

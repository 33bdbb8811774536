#pragma once
// Component.h first: it completes the object model before Transform.h is read.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"
#include "engine/core/world/Transform.h"

namespace engine {

// The transform of a UI object: placed by anchors in its parent's rect rather than by position.
// The local position follows the anchored position (and the parent's rect), so world placement,
// rotation and scale go through the ordinary transform chain. Under a root canvas, world units
// are logical screen units.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v) { anchorMin_ = v; sync(); }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; sync(); }
    void setAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; sync(); }
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v) { pivot_ = v; sync(); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; sync(); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 v) { anchoredPosition_ = v; sync(); }
    // The anchored position with the local depth as its third component.
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void setAnchoredPosition3D(Vector3 v);

    // Edges of the rect relative to its anchors (lower-left and upper-right corner offsets).
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);

    // Size of this rect: the anchored share of the parent's rect plus sizeDelta. A parent that is
    // not a rect counts as zero size, so only sizeDelta remains.
    Vector2 size() const;
    // The rect in local space, relative to the pivot.
    Rect rect() const;
    bool stretchesFully() const { return anchorMin_ == Vector2(0, 0) && anchorMax_ == Vector2(1, 1); }

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> worldCorners() const;
    void getWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect worldRect() const;
    // Whether a world point (screen units under a root canvas) falls inside the rect, rotation
    // and scale included.
    bool containsWorldPoint(Vector2 p) const;

    // Sets the size along an axis while keeping the anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` away from it, with the given size along that axis.
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the whole parent rect with no offsets.
    void stretchToParent();

protected:
    void changed() override;

private:
    // The pivot's place in the parent's local space when anchoredPosition is zero.
    Vector2 anchorReference() const;
    // Writes the local position from the anchored one and tells rect children.
    void sync();
    void parentRectChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 anchoredPosition_{0.f, 0.f};
    bool syncing_ = false;
    Rect lastRect_{};
    bool rectDirty_ = true;
};

}  // namespace engine

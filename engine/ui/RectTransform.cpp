/*
 * Places a rect from its parent's rect, anchors, pivot, sizeDelta and anchored position, and keeps
 * the transform's local position in step. The setters edit the stored values and then call sync(),
 * which writes the local position with syncing_ raised. When the local position is written from
 * elsewhere, changed() works backwards to the anchored position. A new rect is passed on to rect
 * children, which sync() in turn, so layout flows down the hierarchy.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Rect parentRectOf(const Transform* parent) {
    if (auto* p = componentCast<RectTransform>(parent)) return p->rect();
    return {0, 0, 0, 0};
}
}  // namespace

void RectTransform::setAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    // Raised so that changed() does not work out the anchored position again from the local
    // position being written.
    syncing_ = true;
    Vector2 ref = anchorReference();
    setLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
    syncing_ = false;
}

Vector2 RectTransform::anchorReference() const {
    Rect pr = parentRectOf(parent());
    Vector2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    Vector2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    // The pivot picks a point between the anchors: a parent spanning x -100 to 100, anchors 0 and
    // 1 and pivot 0.25 give -50.
    return lo + (hi - lo) * pivot_;
}

Vector2 RectTransform::size() const {
    Rect pr = parentRectOf(parent());
    return Vector2(pr.width, pr.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_); }

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    // Shifting by the pivot's far share holds offsetMax still: from size 100, pivot 0.5 and
    // position 0, a new minimum of -30 gives d 20, size 80, position 10, and the maximum stays 50.
    anchoredPosition_ += d * (Vector2(1, 1) - pivot_);
    sync();
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    // Moves the pivot by its share of the growth, so offsetMin stays put.
    anchoredPosition_ += d * pivot_;
    sync();
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    Matrix4 m = localToWorld();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

void RectTransform::getWorldCorners(Vector3 out[4]) const {
    auto c = worldCorners();
    for (int i = 0; i < 4; ++i) out[i] = c[i];
}

Rect RectTransform::worldRect() const {
    auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsWorldPoint(Vector2 p) const {
    Matrix4 m = localToWorld();
    float det = glm::determinant(m);
    if (det == 0 || !std::isfinite(det)) return false;  // scaled to nothing
    Vector3 world = position();
    Vector3 local = Vector3(glm::inverse(m) * Vector4(p.x, p.y, world.z, 1));
    Rect r = rect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float value) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect pr = parentRectOf(parent());
    float parentSize = i == 0 ? pr.width : pr.height;
    // This is size() solved for sizeDelta: 150 wide in a fully stretched 200 gives -50.
    sizeDelta_[i] = value - parentSize * (anchorMax_[i] - anchorMin_[i]);
    sync();
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float a = far ? 1.f : 0.f;
    anchorMin_[i] = a;
    anchorMax_[i] = a;
    sizeDelta_[i] = value;
    // The pivot's signed distance from the edge: right, inset 10, size 50, pivot 0.5 gives -10 -
    // 25 = -35; left gives 35.
    anchoredPosition_[i] = far ? -inset - value * (1 - pivot_[i]) : inset + value * pivot_[i];
    sync();
}

void RectTransform::stretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    sync();
}

void RectTransform::changed() {
    // A move through the plain transform (a tween on localPosition, a re-parent) moves the
    // anchored position with it.
    if (!syncing_) {
        Vector3 lp = localPosition();
        anchoredPosition_ = Vector2(lp.x, lp.y) - anchorReference();
    }
    Transform::changed();
    parentRectChanged();
}

void RectTransform::sync() {
    syncing_ = true;
    Vector2 ref = anchorReference() + anchoredPosition_;
    Vector3 lp = localPosition();
    setLocalPosition({ref.x, ref.y, lp.z});
    syncing_ = false;
}

void RectTransform::parentRectChanged() {
    // Children hang off this rect: only a new rect moves them.
    Rect now = rect();
    // rect() is relative to the pivot, so a plain move ends here; rectDirty_ lets the first call
    // through whatever the rect.
    if (!rectDirty_ && now == lastRect_) return;
    lastRect_ = now;
    rectDirty_ = false;
    for (Transform* c : children())
        if (auto* rc = componentCast<RectTransform>(c)) rc->sync();
}

}  // namespace engine

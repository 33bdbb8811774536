/*
 * Moves a content rect within a view by drag, wheel, glide or normalized position. Bounds of both
 * are kept in the view's local space, and calculateOffset() tells from them how far the content
 * must move back to cover the view. Drag and wheel handlers set the position at once; step(), run
 * each lateUpdate, does the spring and the glide, measures drag speed and raises onValueChanged
 * when position or bounds differ from the last recorded state. The cached bounds must be fresh
 * before an offset is taken, so each entry point calls updateBounds() first.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// How far the content may show past its edge for a pull of `over`: it moves ever less and never
// reaches viewSize. A pull of 100 in a view of 500 gives (1 - 1/1.11) * 500, about 49.5.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// Critically damped spring towards target (the usual smooth-damp formula).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smooth time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

bool sameBounds(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1) {
    return a0 == b0 && a1 == b1;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return componentCast<RectTransform>(transform());
}

// Records the present state, so the first step reports only what changed after enabling.
void ScrollRect::onEnable() {
    updateBounds();
    updatePrevData();
}

// Drops the drag and the speed, so nothing glides on when the object is enabled again.
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::updateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Corners go through world space into the view's, so the content's own scale or rotation is
    // counted in its box.
    auto corners = c->worldCorners();
    Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
    for (auto& w : corners) {
        Vector2 p = Vector2(view->inverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vector2 vsize = viewBounds_.size();
    Vector2 pivot = c->pivot();
    // With a view from 0 to 500 and content from 300 to 500 with pivot y 1, the excess is 300: the
    // center goes from 400 to 250 and the bounds become 0 to 500. Short content resting at its
    // pivot's side thus needs no offset.
    for (int a = 0; a < 2; ++a) {
        float excess = vsize[a] - size[a];
        if (excess > 0) {
            center[a] -= excess * (pivot[a] - 0.5f);
            size[a] = vsize[a];
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the move that would close a gap at an edge if the content were first shifted by delta;
// zero when there is none. With the view's top at 500 and the content's top landing at 480,
// offset.y is 20. The 0.001 margin keeps rounding noise from counting as a gap.
Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        float maxOffset = viewBounds_.max.x - mx.x;
        float minOffset = viewBounds_.min.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewBounds_.max.y - mx.y;
        float minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its position. Bounds are refreshed after a move so later
// offsets start from the new place.
void ScrollRect::setContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // One NaN or infinity stored here would spread to every later position, so the whole move is
    // dropped.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (p != cur) {
        c->setAnchoredPosition(p);
        updateBounds();
    }
}

// Stops a glide as soon as a drag may start, before one has begun.
void ScrollRect::onInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::onBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!isActiveAndEnabled() || !view || !content) return;
    updateBounds();
    // onDrag() works from these two start points instead of adding up small moves, so the content
    // stays under the finger without drift.
    pointerStartLocal_ = Vector2(view->inverseTransformPoint({e.position, 0}));
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
    updateBounds();
    Vector2 local = Vector2(view->inverseTransformPoint({e.position, 0}));
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = calculateOffset(position - content->anchoredPosition());
    // This puts the content back at the edge; Clamped stops there. Elastic then gives back part of
    // the pull: 100 past the edge in a view of 500 ends about 49.5 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 vs = viewBounds_.size();
        if (offset.x != 0) position.x -= rubberDelta(offset.x, vs.x);
        if (offset.y != 0) position.y -= rubberDelta(offset.y, vs.y);
    }
    setContentAnchoredPosition(position);
}

// The speed measured during the drag is left in place and becomes the glide.
void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    updateBounds();
    Vector2 delta = e.scrollDelta;
    // One wheel scrolls the axis there is: a vertical list takes a sideways wheel too.
    if (vertical && !horizontal) delta = {0, delta.y != 0 ? delta.y : delta.x};
    else if (horizontal && !vertical) delta = {delta.x != 0 ? delta.x : delta.y, 0};
    // Up the page shows what lies above: the content moves down (and right shows what lies left).
    Vector2 position = content->anchoredPosition() + Vector2(delta.x, -delta.y) * scrollSensitivity;
    // The wheel stops at the edges even in Elastic mode; only Unrestricted goes past them.
    position += calculateOffset(position - content->anchoredPosition());
    velocity_ = {0, 0};
    setContentAnchoredPosition(position);
}

// Unscaled time, so lists still move while game time is stopped.
void ScrollRect::lateUpdate() { step(Time::unscaledDeltaTime()); }

void ScrollRect::step(float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    Vector2 offset = calculateOffset({0, 0});
    // Rests when nothing is off its edge and nothing is moving; a drag sets the position itself.
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!axisOn(a)) {
                velocity_[a] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // The spring starts with the glide's speed, so a fling runs past the edge and is
                // drawn back smoothly.
                position[a] = smoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                // Speeds under 1 unit per second are cut to 0, or the movement would fade without
                // ever ending.
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second. The power makes it
                // independent of frame rate: two steps of 0.5 s slow it as much as one of 1 s.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 off = calculateOffset(position - c->anchoredPosition());
            position += off;
        }
        setContentAnchoredPosition(position);
    }
    // Blends in a tenfold share of dt, so one jerky frame doesn't set the fling: 0.016 s gives a
    // weight of 0.16, and 0.1 s or more takes the fresh speed whole. It needs the old
    // prevPosition_, so it runs before updatePrevData().
    if (dragging_ && inertia && dt > 0) {
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, fresh, std::min(1.f, dt * 10.f));
    }
    // Bounds are compared as well as position, so a resized view or content is reported even if
    // nothing scrolled.
    if (c->anchoredPosition() != prevPosition_ || !sameBounds(viewBounds_.min, viewBounds_.max, prevViewBounds_.min, prevViewBounds_.max) ||
        !sameBounds(contentBounds_.min, contentBounds_.max, prevContentBounds_.min, prevContentBounds_.max)) {
        onValueChanged.raise(normalizedPosition());
        updatePrevData();
    }
}

void ScrollRect::updatePrevData() {
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

// 0 is the left end and 1 the right. A view from 0 to 500 over content from -300 to 700 hides 500,
// giving 300 / 500 = 0.6. With nothing hidden there is no ratio, so the answer is just 0 or 1.
float ScrollRect::horizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->updateBounds();
    float hidden = contentBounds_.size().x - viewBounds_.size().x;
    if (hidden <= 0.001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.f : 0.f;
    return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

// 0 is the bottom and 1 the top, so a list read from the top starts at 1.
float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->updateBounds();
    float hidden = contentBounds_.size().y - viewBounds_.size().y;
    if (hidden <= 0.001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.f : 0.f;
    return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

void ScrollRect::setNormalizedPosition(Vector2 v) {
    setNormalized(v.x, 0);
    setNormalized(v.y, 1);
}

// Works even on an axis switched off for dragging, and v is not held to 0..1. For v 0.6, view
// minimum 0 and 500 hidden, the content's minimum should be -300; if it is at -100, the shift is
// -200. No signal is raised here: the next step() sees the moved content and reports it.
void ScrollRect::setNormalized(float v, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(v)) return;
    updateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float wantedMin = viewBounds_.min[axis] - v * hidden;
    float shift = wantedMin - contentBounds_.min[axis];
    if (std::abs(shift) <= 0.01f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += shift;
    c->setAnchoredPosition(p);
    velocity_[axis] = 0;
    updateBounds();
}

}  // namespace engine::ui

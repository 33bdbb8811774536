/*
 * Maps a pointer position along a bar to a value in a range and shows that value through the
 * anchors of the fill and the handle. A press or drag becomes a fraction of the touch area, then a
 * value. Every change of value ends in set(), which clamps, moves the rects and raises the signal
 * last.
 */
#include "engine/ui/controls/Slider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::setRange(float min, float max) {
    // NaN or infinity would spoil the clamping and the division in normalizedValue().
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::warning("Slider: range is not a number; kept " + std::to_string(min_) + ".." + std::to_string(max_));
        return;
    }
    if (min > max) {
        Log::warning("Slider: reversed range swapped");
        std::swap(min, max);
    }
    min_ = min;
    max_ = max;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) return min_;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    // Rounding can leave the range: with 0..2.5, 2.5 rounds to 3 and comes back to 2.5.
    return std::clamp(v, min_, max_);
}

void Slider::set(float v, bool notify) {
    float c = clampValue(v);
    // Compared after clamping, so setting 1.2 on a 0..1 slider already at 1 raises nothing.
    bool changed = c != value_;
    value_ = c;
    updateVisuals();
    if (changed && notify) onValueChanged.raise(value_);
}

float Slider::normalizedValue() const {
    if (max_ - min_ <= 0.f) return 0.f;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        if (reversed()) {
            // With t = 0.25 the fill spans 0.75..1 and the handle sits at 0.75.
            mn[a] = 1.f - t;
            mx[a] = 1.f;
        } else {
            mn[a] = 0.f;
            mx[a] = t;
        }
        fill->setAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[a] = mx[a] = reversed() ? 1.f - t : t;
        handle->setAnchors(mn, mx);
    }
}

// Anchors are fractions of the parent's rect, so the pointer is measured in that same rect.
RectTransform* Slider::touchArea() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    // followPointer() subtracts this, so an offset left from an earlier grab must not shift a
    // press on the bar.
    grabOffset_ = {0, 0};
    RectTransform* handle = handleRect.get();
    if (handle && handle->containsWorldPoint(e.position)) {
        Vector3 local = handle->inverseTransformPoint({e.position, 0});
        grabOffset_ = Vector2(local) - handle->rect().center();
    } else {
        followPointer(e);
    }
}

void Slider::onDrag(PointerEventData& e) {
    if (!isInteractable()) return;
    followPointer(e);
}

void Slider::onInitializePotentialDrag(PointerEventData&) {}

void Slider::followPointer(const PointerEventData& e) {
    RectTransform* area = touchArea();
    if (!area) return;
    Rect r = area->rect();
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0.f) return;
    Vector2 local = Vector2(area->inverseTransformPoint({e.position, 0})) - grabOffset_;
    float start = a == 0 ? r.x : r.y;
    // A bar 200 wide starting at -100 with the pointer at 50 gives 0.75, or 0.25 when reversed.
    float t = clamp01((local[a] - start) / size);
    if (reversed()) t = 1.f - t;
    setNormalizedValue(t);
}

}  // namespace engine::ui

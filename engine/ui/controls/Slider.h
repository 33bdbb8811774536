#pragma once
#include "engine/core/Signal.h"
#include "engine/core/world/Object.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

// A value between minValue and maxValue set by touching or dragging along the bar. The fill rect
// stretches from the start to the value; the handle sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    Signal<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A reversed range is swapped, with a log line.
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lerp(min_, max_, clamp01(t))); }

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;

    void updateVisuals();

protected:
    void onEnable() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void followPointer(const PointerEventData& e);
    int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    RectTransform* touchArea() const;

    float min_ = 0.f;
    float max_ = 1.f;
    bool whole_ = false;
    float value_ = 0.f;
    // Where on the handle the finger went down, so grabbing it does not make it jump.
    Vector2 grabOffset_{0, 0};
};

}  // namespace engine::ui

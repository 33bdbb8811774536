#pragma once
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

// A viewport over a larger content rect that the finger drags. Elastic lets the content go past
// its ends and springs it back; Clamped stops it at the ends. Released with speed, it coasts and
// slows down by decelerationRate per second.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible area; this object's rect when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of speed left after one second
    float scrollSensitivity = 160.f;  // content units per wheel notch

    Signal<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    // 0..1 per axis: 0 shows the left / bottom end, 1 the right / top end.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    // The wheel moves the content and stops at its ends, as a desktop list does.
    void onScroll(PointerEventData& e) override;

    // One frame of coasting and springing (lateUpdate runs it with the frame's unscaled time).
    void step(float dt);

    RectTransform* viewRect() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
    };
    void updateBounds();
    Vector2 calculateOffset(Vector2 delta) const;
    void setContentAnchoredPosition(Vector2 p);
    void setNormalized(float v, int axis);
    void updatePrevData();
    bool axisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

    Bounds viewBounds_, contentBounds_;
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStartPosition_{0, 0};
    Vector2 prevPosition_{0, 0};
    Bounds prevViewBounds_, prevContentBounds_;
};

}  // namespace engine::ui

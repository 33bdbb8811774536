#pragma once
#include "engine/core/Math.h"
#include "engine/core/world/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer (one finger) as the event system follows it from press to release. Positions are
// logical screen units (origin bottom-left, y up).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};          // since the previous event of this pointer
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};        // a wheel event: notches, y > 0 up the page
    Ref<GameObject> pointerEnter;     // the object under the pointer (first hit)
    Ref<GameObject> pointerPress;     // receiver of down/up/click
    Ref<GameObject> rawPointerPress;  // what was hit at press time, handler or not
    Ref<GameObject> pointerDrag;      // receiver of the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    // Set by a handler to stop the event going further (unused by the widgets).
    bool used = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
// Sent at press to whatever would receive a drag, so a scroll view can stop its coasting.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over an object: the first handler at or above what lies under the pointer.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void onScroll(PointerEventData& e) = 0;
};

}  // namespace engine::ui

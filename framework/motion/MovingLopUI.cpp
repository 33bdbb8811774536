/*
 * Sways a UI element by writing its anchored x from game time on each update; phase and the sign
 * of speed are redrawn on enable.
 */
#include "framework/motion/MovingLopUI.h"

#include "engine/ui/RectTransform.h"
#include "framework/motion/SwayMath.h"

using namespace engine;

void MovingLopUI::onEnable() {
    rectTransform = dynamic_cast<RectTransform*>(transform());
    sway::redraw(phase, speed);
}

float MovingLopUI::offsetAt(float t) const { return sway::offset(range, speed, phase, t); }

void MovingLopUI::update() {
    RectTransform* rt = rectTransform.get();
    // Without a RectTransform nothing moves.
    if (!rt) return;
    currentOffset = offsetAt(Time::time());
    Vector2 p = rt->anchoredPosition();
    nextPosition = {currentOffset, p.y, 0};
    rt->setAnchoredPosition({currentOffset, p.y});
}

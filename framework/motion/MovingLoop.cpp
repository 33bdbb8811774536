/*
 * Each enable draws a new phase and may flip the sign of speed; each update then writes world x
 * from game time.
 */
#include "framework/motion/MovingLoop.h"

#include "framework/motion/SwayMath.h"

using namespace engine;

void MovingLoop::onEnable() { sway::redraw(phase, speed); }

float MovingLoop::offsetAt(float t) const { return sway::offset(range, speed, phase, t); }

void MovingLoop::update() {
    currentOffset = offsetAt(Time::time());
    Vector3 p = transform()->position();
    nextPosition = {currentOffset, p.y, p.z};
    transform()->setPosition(nextPosition);
}

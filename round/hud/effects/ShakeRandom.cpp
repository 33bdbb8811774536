/*
 * Picks one random pause at start and repeats pause and shake as a looping tween sequence, which
 * is killed with the component.
 */
#include "round/hud/effects/ShakeRandom.h"

#include <algorithm>
#include <random>

#include "engine/tween/TweenHelpers.h"

void ShakeRandom::start() {
    // Ordered first, since the distribution needs its lower bound first; equal bounds skip the
    // draw.
    float lo = std::min(minTime, maxTime), hi = std::max(minTime, maxTime);
    std::uniform_real_distribution<float> pick(lo, hi);
    delay = lo < hi ? pick(engine::App::get().random()) : lo;
    auto seq = engine::makeSequence();
    seq->appendInterval(delay);
    seq->append(engine::doShakeRotation(transform(), timeShake, strengthRotate, 10, 90, true));
    seq->setLoops(1000);
    // The id is this object's address, so onDestroy can find the sequence and stop it before its
    // transform goes away.
    seq->setId(engine::TweenId(static_cast<const engine::Object*>(this)));
}

void ShakeRandom::onDestroy() { engine::doKill(engine::TweenId(static_cast<const engine::Object*>(this))); }

/*
 * Starts one relative, linear tween that turns the object 360 degrees about local z and repeats it
 * kLoops times.
 */
#include "framework/motion/RotationLoop.h"

#include "engine/tween/TweenHelpers.h"

using namespace engine;

void RotationLoop::start() {
    // Written negated so that NaN is refused too.
    if (!(timePerLoop > 0.f)) {
        Log::warning("RotationLoop: timePerLoop must be above 0 on " + gameObject()->name() + "; not spinning");
        return;
    }
    auto t = doLocalRotate(transform(), {0, 0, 360}, timePerLoop, RotateMode::FastBeyond360);
    t->setRelative(true).setEase(Ease::Linear).setLoops(kLoops, LoopType::Restart);
}

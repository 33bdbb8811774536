/*
 * Builds one endless sequence at start: grow, shrink back, rest.
 */
#include "framework/motion/ScaleInOut.h"

#include "engine/tween/TweenHelpers.h"

using namespace engine;

void ScaleInOut::start() {
    Vector3 s = transform()->localScale();
    sequence_ = makeSequence();
    // With the defaults, a start scale of 1 grows to 1.1.
    sequence_->append(doScale(transform(), s * scale, time));
    sequence_->append(doScale(transform(), s, time));
    sequence_->appendInterval(delayTime);
    sequence_->setLoops(-1, LoopType::Restart);
    sequence_->setTarget(transform());
}

#include "round/stage/AnimationTrigger.h"

#include "framework/motion/AnimatorHandler.h"

void AnimationTrigger::Trigger() {
    for (const auto& ref : animators) {
        if (engine::Animator* a = ref.get()) {
            AnimatorHandler::EnableAnimator(a, true);  // it may rest switched off after its last state
            a->setTrigger(triggerName);
        } else if (!warned_) {
            // Fired every beat: say it once, not once a beat.
            warned_ = true;
            engine::Log::warning("AnimationTrigger on " + name() + ": an animator is missing; skipped");
        }
    }
}

#include "round/stage/AnimationTrigger.h"

void AnimationTrigger::Trigger() {
    for (const auto& ref : animators) {
        if (engine::Animator* a = ref.get()) {
            a->setTrigger(triggerName);
        } else if (!warned_) {
            // Fired every beat: say it once, not once a beat.
            warned_ = true;
            engine::Log::warning("AnimationTrigger on " + name() + ": an animator is missing; skipped");
        }
    }
}

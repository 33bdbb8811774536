/*
 * Polls the round clock and, past the set time, runs the listed triggers in order.
 */
#include "round/stage/TimeMusicTrigger.h"

void TimeMusicTrigger::update() {
    if (isTriggered) return;
    IRoundClock* round = roundClock.get();
    if (!round) return;
    if (!(round->GetCurrentTimePlay() > timeTrigger)) return;
    // Set before the loop, so the list runs once.
    isTriggered = true;
    for (const auto& ref : listTrigger) {
        if (DoTrigger* t = ref.get())
            t->Trigger();
        else
            engine::Log::warning("TimeMusicTrigger on " + name() + ": a trigger is missing; skipped");
    }
}

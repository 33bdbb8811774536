/*
 * Passes every beat to the trigger, whatever number comes with it.
 */
#include "round/AnimationTick.h"

void AnimationTick::Tick(int) { Trigger(); }

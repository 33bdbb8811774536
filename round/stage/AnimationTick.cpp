/*
 * Turns each beat into one Trigger() call; the tempo is ignored.
 */
#include "round/stage/AnimationTick.h"

void AnimationTick::Tick(int) { Trigger(); }

/*
 * Defines the trigger call with an empty body, doing nothing.
 */
#include "round/DoTrigger.h"

void DoTrigger::Trigger() {}

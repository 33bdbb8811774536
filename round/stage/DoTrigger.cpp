/*
 * Gives the base trigger an empty action, so a plain one does nothing.
 */
#include "round/stage/DoTrigger.h"

void DoTrigger::Trigger() {}

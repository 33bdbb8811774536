#pragma once
#include <functional>

#include "engine/core/Routine.h"

class DelayedAction {
public:
    // A routine that waits `seconds` of game time, then runs `action` when one was given. The
    // caller starts it on one of its own components.
    static engine::Routine WaitAndRun(float seconds, std::function<void()> action);
};

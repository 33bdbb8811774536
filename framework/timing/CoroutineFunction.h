#pragma once
#include <functional>

#include "framework/base/SingletonBehaviour.h"

// Runs actions after a delay of game time, on one persistent object.
class CoroutineFunction : public SingletonBehaviour<CoroutineFunction> {
public:
    // The action runs after `seconds` of scaled time (a null action is skipped).
    static engine::RoutineHandle PlayAfterTime(float seconds, std::function<void()> action);
};

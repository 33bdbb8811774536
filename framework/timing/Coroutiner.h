#pragma once
#include "engine/core/Engine.h"

// Starts a routine that outlives the caller and the scene: each one runs on a new persistent
// object named "Coroutiner" that removes itself when the routine is over.
class Coroutiner {
public:
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
};

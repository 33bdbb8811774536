#pragma once
#include "engine/core/Engine.h"

// Runs one routine on its own temporary object and removes the object when the routine ends or
// is stopped.
class CoroutinerInstance : public engine::Component {
public:
    engine::RoutineHandle ProcessWork(engine::Routine routine);
    engine::Routine DestroyWhenComplete(engine::Routine routine);
};

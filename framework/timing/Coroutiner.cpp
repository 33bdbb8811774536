/*
 * Hosts each routine on a fresh object that survives scene changes; without a running application
 * it logs an error and returns an empty handle.
 */
#include "framework/timing/Coroutiner.h"

#include "framework/timing/CoroutinerInstance.h"

engine::RoutineHandle Coroutiner::StartRoutine(engine::Routine routine) {
    if (!engine::App::current()) {
        engine::Log::error("Coroutiner: no running application, routine dropped");
        return {};
    }
    engine::GameObject* go = engine::GameObject::create("Coroutiner");
    engine::dontDestroyOnLoad(go);
    return go->addComponent<CoroutinerInstance>()->ProcessWork(std::move(routine));
}

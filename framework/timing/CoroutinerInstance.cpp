#include "framework/timing/CoroutinerInstance.h"

namespace {
// Lives in the routine's frame: however the routine goes (ends, is stopped, dies with the
// application), the temporary object goes with it.
struct DestroyOnExit {
    engine::Ref<engine::GameObject> object;
    ~DestroyOnExit() {
        if (object) engine::destroy(object.get());
    }
};
}  // namespace

engine::RoutineHandle CoroutinerInstance::ProcessWork(engine::Routine routine) {
    return startRoutine(DestroyWhenComplete(std::move(routine)));
}

engine::Routine CoroutinerInstance::DestroyWhenComplete(engine::Routine routine) {
    DestroyOnExit guard{engine::Ref<engine::GameObject>(gameObject())};
    co_await std::move(routine);
}

/*
 * Runs a callback after a delay on the singleton's own routine; with no instance the action is
 * dropped and an empty handle returned.
 */
#include "framework/timing/CoroutineFunction.h"

#include "framework/base/CommonUtils.h"

namespace {
// Taken by value, so the suspended routine owns the action during the wait.
engine::Routine afterTime(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    CommonUtils::InvokeSafe(action);
}
}  // namespace

engine::RoutineHandle CoroutineFunction::PlayAfterTime(float seconds, std::function<void()> action) {
    CoroutineFunction* self = Instance();
    if (!self) return {};
    return self->startRoutine(afterTime(seconds, std::move(action)));
}

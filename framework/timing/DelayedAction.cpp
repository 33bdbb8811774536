/*
 * Suspends for the delay, then calls the action kept in the routine's own frame.
 */
#include "framework/timing/DelayedAction.h"

engine::Routine DelayedAction::WaitAndRun(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    if (action) action();
}

/*
 * Runs an optional callback; calling an empty std::function would throw std::bad_function_call.
 */
#include "framework/base/CommonUtils.h"

void CommonUtils::InvokeSafe(const std::function<void()>& action) {
    if (action) action();
}

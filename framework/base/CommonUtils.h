#pragma once
#include <functional>
#include <utility>

class CommonUtils {
public:
    // Runs the action when there is one.
    template <class... Args>
    static void InvokeSafe(const std::function<void(Args...)>& action, Args... args) {
        if (action) action(std::forward<Args>(args)...);
    }
    static void InvokeSafe(const std::function<void()>& action);
};

/*
 * Keeps handlers on a stack and, in lateUpdate, runs the top one when Escape is released and no
 * touch guard is held. It raises a guard of its own before the handler runs. A release that
 * arrives while guarded is dropped, not kept for later.
 */
#include "framework/input/BackKeyManager.h"

#include <algorithm>

#include "framework/input/TouchGuardManager.h"

void BackKeyManager::OnAutoCreated() {
    Singleton<BackKeyManager>::OnAutoCreated();
    SetBackKeyEnabledByTouchGuard(true);
    SetBackKeyEnabledByFunction(true);
}

uint32_t BackKeyManager::PushBackKey(Handler handler, bool popOnBack) {
    uint32_t key = ++lastBackKey;
    if (!popOnBack) persistentBackKeys.push_back(key);
    backKeyStack.emplace_back(key, std::move(handler));
    return key;
}

uint32_t BackKeyManager::SetBaseBackKey(Handler handler, bool popOnBack) {
    ClearBackKeyStack();
    return PushBackKey(std::move(handler), popOnBack);
}

void BackKeyManager::ClearBackKeyStack() {
    backKeyStack.clear();
    // The counter and the persistent list must be reset together: a stale key 1 in the list would
    // make the next handler, also numbered 1, persistent.
    lastBackKey = 0;
    persistentBackKeys.clear();
}

void BackKeyManager::PopBackKey() {
    if (!backKeyStack.empty()) backKeyStack.pop_back();
}

// Callers can store the answer back in their key variable, which becomes 0 once the entry is gone.
uint32_t BackKeyManager::RemoveIfContains(uint32_t key) {
    if (key == 0) return 0;
    if (backKeyStack.empty()) return key;
    if (backKeyStack.back().first == key) {
        backKeyStack.pop_back();
        return 0;
    }
    // The first match from the top goes; the rest keep their order.
    for (auto it = backKeyStack.rbegin(); it != backKeyStack.rend(); ++it) {
        if (it->first == key) {
            // A reverse iterator's base() points one element past its own. With keys 1, 2, 3 and
            // `it` at 2, it.base() is at 3, so one step further is needed to erase 2.
            backKeyStack.erase(std::next(it).base());
            return 0;
        }
    }
    return key;
}

void BackKeyManager::InvokeTopBackKey() {
    if (backKeyStack.empty()) return;
    auto [key, handler] = backKeyStack.back();
    bool persistent = std::find(persistentBackKeys.begin(), persistentBackKeys.end(), key) != persistentBackKeys.end();
    // Popped before the handler runs, since popping afterwards would drop an entry the handler had
    // just pushed.
    if (!persistent) backKeyStack.pop_back();
    // A copy: the handler may push or clear the stack.
    if (handler) handler();
}

std::vector<uint32_t> BackKeyManager::stackKeys() const {
    std::vector<uint32_t> keys;
    for (auto it = backKeyStack.rbegin(); it != backKeyStack.rend(); ++it) keys.push_back(it->first);
    return keys;
}

void BackKeyManager::lateUpdate() {
    if (!isBackKeyEnabledByTouchGuard_ || !isBackKeyEnabledByFunction_) return;
    if (!engine::Touches::current().keyUp("escape")) return;
    if (!HasBackKey()) return;
    TouchGuardManager* guard = TouchGuardManager::Instance();
    if (!guard || guard->IsGuarded()) return;
    // An unnamed guard: touches and a second back press wait until it clears itself.
    guard->Guard("");
    InvokeTopBackKey();
}

#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/base/Singleton.h"

// A stack of back-key handlers. Releasing Escape (the Android back key) runs the handler on top,
// behind a short touch guard so a second press in the same moment does nothing; a handler pushed
// with popOnBack false stays on the stack and runs on every release.
//
// Keys are handed out 1, 2, 3, ... and start again at 1 after a clear, so a caller must drop its
// keys when the stack is cleared. 0 means "no key". Both switches must be on for the key to act;
// a manager made by Instance turns them on, one placed in a scene starts with them off.
class BackKeyManager : public Singleton<BackKeyManager> {
public:
    using Handler = std::function<void()>;

    bool IsBackKeyEnabledByTouchGuard() const { return isBackKeyEnabledByTouchGuard_; }
    bool IsBackKeyEnabledByFunction() const { return isBackKeyEnabledByFunction_; }
    void SetBackKeyEnabledByTouchGuard(bool on) { isBackKeyEnabledByTouchGuard_ = on; }
    void SetBackKeyEnabledByFunction(bool on) { isBackKeyEnabledByFunction_ = on; }

    uint32_t PushBackKey(Handler handler, bool popOnBack = true);
    uint32_t SetBaseBackKey(Handler handler, bool popOnBack = true);
    void ClearBackKeyStack();
    bool HasBackKey() const { return !backKeyStack.empty(); }
    // Drops the top without running it.
    void PopBackKey();
    // Removes the entry with `key` wherever it sits, keeping the others in order. Answers 0 when
    // it was removed (or key was 0), else `key` unchanged.
    uint32_t RemoveIfContains(uint32_t key);

    // Runs the top handler now (popping it unless persistent), as a released back key does.
    void InvokeTopBackKey();

    // Top first.
    std::vector<uint32_t> stackKeys() const;
    uint32_t lastKey() const { return lastBackKey; }

protected:
    void OnAutoCreated() override;
    void lateUpdate() override;

private:
    bool isBackKeyEnabledByTouchGuard_ = false;
    bool isBackKeyEnabledByFunction_ = false;
    // The back of the vector is the top of the stack.
    std::vector<std::pair<uint32_t, Handler>> backKeyStack;
    uint32_t lastBackKey = 0;
    std::vector<uint32_t> persistentBackKeys;
};
